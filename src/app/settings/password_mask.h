#pragma once

#include <QString>

namespace qb::app {

// The text with the password of every address in it replaced by "***": the part between
// "user:" and "@" in front of a host, with or without a scheme ("http://user:secret@host:8090",
// "user:secret@host"). An address without a password is left as it is. Messages, captions and
// status texts pass through this, since "Server" may carry the user's credentials.
QString withoutPasswords(const QString& text);

} // namespace qb::app
