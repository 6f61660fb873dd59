/*
 * Each function sends one GetProperty request on the given connection and waits for its reply,
 * which PropertyReply frees with std::free. ReadCardinals keeps only a 32-bit reply of the asked
 * type, ReadText takes an 8-bit reply of any type, and HasProperty asks for no data so that only
 * the type comes back.
 */
#include "platform/x11/X11Properties.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeReply>;

PropertyReply GetProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                          quint32 maxLength)
{
    // Offset 0 and no delete; a failed request gives a null reply, which each caller below treats
    // as a missing property.
    return PropertyReply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, maxLength), nullptr));
}

} // namespace

std::vector<quint32> ReadCardinals(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                                   xcb_atom_t type, quint32 maxLength)
{
    const PropertyReply reply = GetProperty(connection, window, property, type, maxLength);
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, hence the division: 16 bytes of a format-32 reply make four
    // values.
    return std::vector<quint32>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

QString ReadText(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t utf8String)
{
    // The length is in 32-bit units, so at most 4096 bytes of text are read and a longer value is
    // cut there.
    const PropertyReply reply = GetProperty(connection, window, property, XCB_ATOM_ANY, 1024);
    if (!reply || reply->format != 8)
        return QString();
    const auto *text = static_cast<const char *>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    return reply->type == utf8String ? QString::fromUtf8(text, length) : QString::fromLatin1(text, length);
}

bool HasProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    // A length of 0 returns type and format without any value; a missing property has type None.
    const PropertyReply reply = GetProperty(connection, window, property, XCB_ATOM_ANY, 0);
    return reply && reply->type != XCB_ATOM_NONE;
}
