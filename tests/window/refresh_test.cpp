// The refresh, the alive check and the commands of the torrent list against the stand-in
// TorrServer.
#include "window_fixture.h"

#include "app/app_core.h"
#include "connection/connection.h"
#include "service_standin.h"
#include "standin_fixture.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using qb::platform::MessageIcon;
using qb::testing::ServiceStandin;
using qb::testing::TorrServerStandin;

using qb::test::toQ;

const char kMagnetA[] = "magnet:?xt=urn:btih:1111111111111111111111111111111111111111&dn=Alpha";
const char kMagnetB[] =
    "magnet:?xt=urn:btih:2222222222222222222222222222222222222222&dn=id_1A2B3&tr=udp%3A%2F%2Fx";

// A started window connected to a stand-in TorrServer that holds two torrents.
class Refresh : public qb::test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(server.start()) << server.error();
        ASSERT_FALSE(server.addMagnet(kMagnetA).empty());
        ASSERT_FALSE(server.addMagnet(kMagnetB).empty());
        writeSettings(toQ(server.baseUrl()), u"0"_s, toQ(service.baseUrl()));
        ASSERT_TRUE(makeWindow().core().FormCreate());
        server.clearRequests();
    }

    QStringList rows() const {
        QStringList texts;
        for (int i = 0; i < form->TorrentList->count(); ++i) {
            texts << form->TorrentList->item(i)->text();
        }
        return texts;
    }

    void selectRow(int row) {
        form->TorrentList->setCurrentRow(row);
        form->connection().TorrentListClick();
    }

    int rowOfName(const QString& name) const {
        for (int i = 0; i < form->TorrentList->count(); ++i) {
            if (form->TorrentList->item(i)->text().contains(name)) {
                return i;
            }
        }
        return -1;
    }

    TorrServerStandin server;
    ServiceStandin service;
};

TEST_F(Refresh, ShowsTheSortedListAndSavesTheSettings) {
    EXPECT_EQ(form->status->text(), u"Сервер ОК"_s);
    EXPECT_EQ(form->status->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    ASSERT_EQ(form->TorrentList->count(), 2);
    const int alpha = rowOfName(u"Alpha - Размер: "_s);
    ASSERT_GE(alpha, 0) << rows().join(u'\n').toStdString();
    EXPECT_TRUE(rows()[alpha].endsWith(u" ГБ"_s));
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_TRUE(form->SettingBut->isEnabled());
    EXPECT_TRUE(form->TorrentList->isEnabled());
    EXPECT_EQ(form->LogP->text(), u"Всего торрентов: на сервере - 2, в поиске - 0"_s);
    EXPECT_TRUE(settingsBytes().contains(("\"Server\":\"" + server.baseUrl() + "\"").c_str()));
}

// "Server" may carry a user name and password: they reach the server, the settings file keeps
// them for its owner only, and no message, caption or status text shows the password.
TEST_F(Refresh, APasswordInTheAddressIsSentButNeverShown) {
    const QString address = u"http://user:secret@127.0.0.1:"_s + QString::number(server.port());
    form.reset();
    writeSettings(address, u"0"_s, toQ(service.baseUrl()));
    ASSERT_TRUE(makeWindow().core().FormCreate());
    ASSERT_EQ(form->TorrentList->count(), 2);
    bool authorised = false;
    for (const auto& request : server.requests()) {
        authorised =
            authorised || request.dump().find("Basic dXNlcjpzZWNyZXQ=") != std::string::npos;
    }
    EXPECT_TRUE(authorised);
    EXPECT_TRUE(settingsBytes().contains(address.toUtf8()));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(appDir() + u"app.json"_s).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    server.stop();
    form->connection().ConnectButtonClick();
    form->message(u"Нет ответа от "_s + address + u"/torrent/list"_s, address,
                  MessageIcon::Warning);
    ASSERT_FALSE(messages->calls.empty());
    for (const auto& call : messages->calls) {
        EXPECT_FALSE(call.text.contains(u"secret"_s)) << call.text.toStdString();
        EXPECT_FALSE(call.title.contains(u"secret"_s)) << call.title.toStdString();
    }
    EXPECT_EQ(messages->calls.back().title,
              u"http://user:***@127.0.0.1:"_s + QString::number(server.port()));
    for (const QString& shown : {form->status->text(), form->LogP->text(), form->windowTitle()}) {
        EXPECT_FALSE(shown.contains(u"secret"_s)) << shown.toStdString();
    }
}

TEST_F(Refresh, ListRequestIsAnHttp10PostWithAnEmptyBody) {
    form->connection().ConnectButtonClick();
    bool seen = false;
    for (const auto& request : server.requests()) {
        if (request["path"] == "/torrent/list") {
            seen = true;
            EXPECT_EQ(request["method"], "POST");
            EXPECT_EQ(request["version"], "HTTP/1.0");
            EXPECT_EQ(request["body"], "");
        }
    }
    EXPECT_TRUE(seen);
}

TEST_F(Refresh, EmptyAddressAsksForOne) {
    form->SrvAdress->clear();
    form->connection().ConnectButtonClick();
    ASSERT_FALSE(messages->calls.empty());
    EXPECT_EQ(messages->calls.back().text, u"Необходимо указать адрес сервера"_s);
    EXPECT_EQ(messages->calls.back().title, u"Ошибка"_s);
    EXPECT_EQ(messages->calls.back().icon, MessageIcon::Error);
    EXPECT_TRUE(server.requests().empty());
}

struct Outcome {
    const char* name;
    nlohmann::json fault;
    const char16_t* message; // nullptr: none
    const char16_t* status;
    bool listEnabled;
    bool listKept;
};

class RefreshFailure : public Refresh, public ::testing::WithParamInterface<Outcome> {};

TEST_P(RefreshFailure, LeavesTheWindowAsTheOutcomeSays) {
    const Outcome& outcome = GetParam();
    const size_t before = form->connection().entries().size();
    ASSERT_TRUE(server.setFaults(outcome.fault));
    messages->calls.clear();

    form->connection().ConnectButtonClick();

    EXPECT_EQ(form->TorrentList->count(), 0);
    EXPECT_EQ(form->status->text(), QString::fromUtf16(outcome.status));
    EXPECT_EQ(form->TorrentList->isEnabled(), outcome.listEnabled);
    EXPECT_TRUE(form->ConnectButton->isEnabled());
    EXPECT_EQ(form->connection().entries().size(), outcome.listKept ? before : 0u);
    if (outcome.message == nullptr) {
        EXPECT_TRUE(messages->calls.empty());
        EXPECT_FALSE(form->SettingBut->isEnabled());
        EXPECT_TRUE(form->SrvAdress->isEnabled());
    } else {
        ASSERT_EQ(messages->calls.size(), 1u);
        EXPECT_EQ(messages->calls[0].text, QString::fromUtf16(outcome.message));
        EXPECT_EQ(messages->calls[0].title, u"Ошибка"_s);
        EXPECT_EQ(messages->calls[0].icon, MessageIcon::Warning);
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RefreshFailure,
                         ::testing::Values(Outcome{"ErrorStatus",
                                                   {{"status",
                                                     {{"path", "/torrent/list"}, {"code", 500}}}},
                                                   nullptr,
                                                   u"Сервер не отвечает",
                                                   false,
                                                   true},
                                           Outcome{"ClosedConnection",
                                                   {{"close", {{"path", "/torrent/list"}}}},
                                                   nullptr,
                                                   u"Сервер не отвечает",
                                                   false,
                                                   true},
                                           Outcome{"NotAnArray",
                                                   {{"list", "object"}},
                                                   u"Не удается разобрать ответ сервера",
                                                   u"Сервер ОК",
                                                   true,
                                                   true},
                                           Outcome{"NotJson",
                                                   {{"list", "malformed"}},
                                                   u"Сервер вернул неверные данные",
                                                   u"Сервер не отвечает",
                                                   true,
                                                   false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Refresh, RefusedConnectionEmptiesTheRowsButKeepsTheList) {
    server.stop();
    form->connection().ConnectButtonClick();
    EXPECT_EQ(form->TorrentList->count(), 0);
    EXPECT_EQ(form->connection().entries().size(), 2u);
    EXPECT_EQ(form->status->text(), u"Сервер не отвечает"_s);
    EXPECT_EQ(form->status->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

struct Echo {
    const char* name;
    nlohmann::json fault;
    bool unreachable;
};

class AliveCheck : public Refresh, public ::testing::WithParamInterface<Echo> {};

TEST_P(AliveCheck, EndsTheConnectionOnlyForAnUnreachableServer) {
    ASSERT_TRUE(server.setFaults(GetParam().fault));
    form->connection().Timer1Timer();
    EXPECT_EQ(form->status->text(),
              GetParam().unreachable ? u"Сервер не отвечает"_s : u"Сервер ОК"_s);
    EXPECT_EQ(form->TorrentList->count(), GetParam().unreachable ? 0 : 2);
    EXPECT_EQ(form->Timer1->isActive(), !GetParam().unreachable);
    EXPECT_EQ(form->connection().entries().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AliveCheck,
    ::testing::Values(Echo{"TenCharacters", {{"echoLength", 10}}, false},
                      Echo{"ElevenCharacters", {{"echoLength", 11}}, true},
                      Echo{"NotHttp", {{"garbage", {{"path", "/echo"}}}}, false},
                      // The error page is longer than any echo.
                      Echo{"ErrorStatus", {{"status", {{"path", "/echo"}, {"code", 500}}}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Refresh, AliveCheckOfAStoppedServerEmptiesTheList) {
    server.stop();
    form->connection().Timer1Timer();
    EXPECT_EQ(form->status->text(), u"Сервер не отвечает"_s);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->SettingBut->isEnabled());
    EXPECT_EQ(form->TorrentList->count(), 0);
}

TEST_F(Refresh, RemovingAMarkedTorrentDropsItsUpdateRow) {
    const QString hash = u"2222222222222222222222222222222222222222"_s;
    form->UpdateList1->addItems(
        {u"Other^3333"_s, u"id_1A2B3^"_s + hash, u"id_1A2B3 again^"_s + hash});
    form->connection().ConnectButtonClick();
    const int row = rowOfName(u"[update] "_s);
    ASSERT_GE(row, 0) << rows().join(u'\n').toStdString();
    form->TorrentList->setCurrentRow(row);
    server.clearRequests();

    form->connection().mDelClick();

    EXPECT_EQ(form->UpdateList1->count(), 2);
    EXPECT_EQ(form->UpdateList1->item(1)->text(), u"id_1A2B3 again^"_s + hash);
    EXPECT_EQ(form->TorrentList->count(), 1);
    bool removed = false;
    for (const auto& request : server.requests()) {
        if (request["path"] == "/torrent/rem") {
            removed = true;
            EXPECT_EQ(request["body"], "{\"hash\": \"" + hash.toStdString() + "\"}");
        }
    }
    EXPECT_TRUE(removed);
    EXPECT_EQ(form->LogP->text(), u"Всего торрентов: на сервере - 1, в поиске - 0"_s);
}

TEST_F(Refresh, ClosingTheWindowEndsARefreshThatWaitsForASlowServer) {
    ASSERT_TRUE(server.setFaults({{"delay", {{"path", "/torrent/list"}, {"ms", 120000}}}}));
    server.clearRequests();
    form->show();
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, form.get(), [this] {
        if (!server.requests().empty()) {
            form->close(); // the user closes the window while the list request waits
        }
    });
    closer.start(20);
    form->connection().ConnectButtonClick();
    closer.stop();
    // The request ended as a failure instead of waiting out the server's two minutes.
    EXPECT_EQ(form->status->text(), u"Сервер не отвечает"_s);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Refresh, RemovalWithoutAServerSaysSo) {
    form->TorrentList->setCurrentRow(0);
    server.stop();
    form->connection().mDelClick();
    ASSERT_FALSE(messages->calls.empty());
    EXPECT_EQ(messages->calls.back().text, u"Ой-ой!\rЧто-то пошло не так!"_s);
    EXPECT_EQ(messages->calls.back().title, u"Инфо"_s);
}

TEST_F(Refresh, ReleaseIdOfTheSelectedTorrentOpensItsTrackerPage) {
    selectRow(rowOfName(u"id_1A2B3"_s));
    EXPECT_EQ(form->connection().selectedReleaseId(), u"107187"_s);
    EXPECT_TRUE(form->TLopenID->isEnabled());
    form->connection().TLopenIDClick();
    ASSERT_FALSE(browser->requested.empty());
    EXPECT_EQ(browser->requested.back().toString(), u"http://tracker.example/torrent/107187"_s);

    selectRow(rowOfName(u"Alpha"_s));
    EXPECT_FALSE(form->TLopenID->isEnabled());
}

TEST_F(Refresh, ServerPagesOpenInTheBrowser) {
    form->connection().SettingButClick();
    form->connection().N20Click();
    form->connection().N22Click();
    const QString base = toQ(server.baseUrl());
    ASSERT_EQ(browser->requested.size(), 3u);
    EXPECT_EQ(browser->requested[0].toString(), base + u"/settings"_s);
    EXPECT_EQ(browser->requested[1].toString(), base + u"/stat"_s);
    EXPECT_EQ(browser->requested[2].toString(), base + u"/cache"_s);
}

TEST_F(Refresh, CopiesTheMagnetOfTheSelectedTorrent) {
    form->TorrentList->setCurrentRow(rowOfName(u"Alpha"_s));
    form->connection().C1Click();
    EXPECT_TRUE(clipboard->content.startsWith(
        u"magnet:?xt=urn:btih:1111111111111111111111111111111111111111"_s));
}

struct AddressCase {
    const char16_t* typed;
    const char16_t* left;
};

class AddressField : public Refresh, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(AddressField, IsCleanedWhenLeft) {
    form->connection().SrvAdressEnter();
    EXPECT_FALSE(form->Timer1->isActive());
    form->SrvAdress->setText(QString::fromUtf16(GetParam().typed));
    form->connection().SrvAdressExit();
    EXPECT_EQ(form->SrvAdress->text(), QString::fromUtf16(GetParam().left));
    EXPECT_TRUE(form->Timer1->isActive());
}

INSTANTIATE_TEST_SUITE_P(Texts, AddressField,
                         ::testing::Values(AddressCase{u"http://127.0.0.1:8090/ ",
                                                       u"http://127.0.0.1:8090"},
                                           AddressCase{u"http://h:8090//", u"http://h:8090/"},
                                           AddressCase{u" http://h:8090 ", u" http://h:8090 "},
                                           AddressCase{u"http://h:8090", u"http://h:8090"}));

TEST_F(Refresh, LeavingAnEmptyAddressFieldPutsTheRememberedAddressBack) {
    form->connection().SrvAdressEnter();
    form->SrvAdress->clear();
    form->connection().SrvAdressExit();
    EXPECT_EQ(form->SrvAdress->text(), toQ(server.baseUrl()));
    EXPECT_FALSE(form->Timer1->isActive());
}

} // namespace

namespace {

// A server that takes the connection and never says a word.
TEST_F(Refresh, AServerThatStaysSilentEndsInTheUnreachableStateSoTheUserCanGoOn) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    std::vector<QTcpSocket*> held;
    QObject::connect(&silent, &QTcpServer::newConnection, &silent, [&] {
        while (QTcpSocket* socket = silent.nextPendingConnection()) {
            held.push_back(socket); // read nothing, answer nothing
        }
    });
    form->SrvAdress->setText(u"http://127.0.0.1:"_s + QString::number(silent.serverPort()));
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(form->ConnectButton, Qt::LeftButton);
    EXPECT_FALSE(held.empty());
    EXPECT_EQ(form->status->text(), u"Сервер не отвечает"_s);
    EXPECT_TRUE(form->ConnectButton->isEnabled());
    EXPECT_TRUE(form->SrvAdress->isEnabled());
    EXPECT_EQ(form->TorrentList->count(), 0);
    // Within the list's own read time-out of 30 s (plus the 500 ms hold), not for ever.
    EXPECT_LT(clock.elapsed(), 40000);

    // The user switches back to the working server.
    form->SrvAdress->setText(toQ(server.baseUrl()));
    QTest::mouseClick(form->ConnectButton, Qt::LeftButton);
    EXPECT_EQ(form->status->text(), u"Сервер ОК"_s);
    EXPECT_EQ(form->TorrentList->count(), 2);
}

} // namespace
