#include "connection/api/failure_text.h"

using namespace Qt::Literals::StringLiterals;

namespace qb::connection {
namespace {
constexpr int kUnauthorised = 401;
}

net::HttpResult explainedFailure(net::HttpResult result, const QString& what) {
    if (result.ok || result.failure != net::FailureKind::ErrorStatus) {
        return result;
    }
    result.failureText += u"\r"_s + what;
    if (result.status == kUnauthorised) {
        result.failureText += u"\rСервер требует имя пользователя и пароль: укажите их в адресе "
                              u"сервера, например http://имя:пароль@127.0.0.1:8090"_s;
    }
    return result;
}
} // namespace qb::connection
