#pragma once

#include "connection/http/http_result.h"

#include <QString>

namespace qb::connection {
// Today's server answers a refusal with a status and no text. The failure's text then says
// what it refused after the status line ("HTTP/1.1 500 Internal Server Error\rСервер не
// добавил торрент"), and for 401 that the server wants a user name and password, which the
// address can carry ("http://user:password@host:8090"). Other failures come back unchanged.
net::HttpResult explainedFailure(net::HttpResult result, const QString& what);
} // namespace qb::connection
