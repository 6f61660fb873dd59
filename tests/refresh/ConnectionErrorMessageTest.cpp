// The texts the user sees for a failed feed request.

#include "shell/ConnectionErrorReporter.h"

#include <gtest/gtest.h>

namespace {

TEST(ConnectionErrorMessage, ClientErrorsNameTheAddressAndTheClientsMessage)
{
    // A Client error: the text joins a fixed prefix, the URL and the client's message with line
    // breaks, and the box offers no cancel button.
    const TConnectionErrorMessage message = ConnectionErrorMessage(
        {TConnectionError::Kind::Client, QStringLiteral("http://example.org/rss"), QStringLiteral("Connection refused")});
    EXPECT_EQ(message.Text, QStringLiteral("Fehler beim Laden des Feeds: \nhttp://example.org/rss\n\nConnection refused"));
    EXPECT_FALSE(message.CancelButton);
}

TEST(ConnectionErrorMessage, AnythingElseIsAnUnknownConnectionError)
{
    // Any other kind ignores both the URL and the message: the text is fixed and a cancel button
    // appears.
    const TConnectionErrorMessage message = ConnectionErrorMessage(
        {TConnectionError::Kind::Unknown, QStringLiteral("http://example.org/rss"), QStringLiteral("whatever")});
    EXPECT_EQ(message.Text, QStringLiteral("Unbekannter Verbindungsfehler!"));
    EXPECT_TRUE(message.CancelButton);
}

} // namespace
