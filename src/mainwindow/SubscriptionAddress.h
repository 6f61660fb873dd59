#pragma once
// The address a user hands to the program to subscribe to, from its command line or a link
// dropped on the bar, as the new feed dialog takes it: web addresses as they are, the "feed:"
// forms a browser hands over ("feed://host/x" is "http://host/x", "feed:https://host/x" is
// "https://host/x"), and a local file (a path or a "file:" address) as "file:///path".

#include <QString>

// Empty when `text` names none of these (another scheme, a file that is not there, a line
// break or another control character).
QString SubscriptionAddress(const QString &text, const QString &workingFolder);
