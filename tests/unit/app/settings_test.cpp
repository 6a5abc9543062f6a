#include "app/settings/password_mask.h"
#include "app/settings/settings_text.h"
#include "platform/text/text_codec.h"

#include "build_config.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

using qb::app::cleanAddressForSave;
using qb::app::defaultSettingsText;
using qb::app::LoadedSettings;
using qb::app::parseSettingsText;
using qb::app::saveValuesFor;
using qb::app::Settings;
using qb::app::settingsText;

QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}
const QString kDefaultUrl = q(qb::build::kDefaultServiceUrl);
const QString kFormerUrl = q(qb::build::kFormerServiceUrl);
const QString kCaption = QStringLiteral("Quillbrook FHD v1.8.4");

// The file a save writes, in the program's fixed layout.
QString fileText(const QString& title, const QString& local, const QString& server,
                 const QString& player, const QString& minimize, const QString& tor,
                 const QString& keep) {
    return u"[{\"Title\":\"" + title + u"\",\"LocalServer\":\"" + local + u"\",\"Server\":\"" +
           server + u"\",\"Player\":\"" + player + u"\",\"Info\":\"" + q(qb::build::kInfoCredit) +
           u"\",\"4zir\":\"" + q(qb::build::k4zirCredit) + u"\",\"Minimize\":\"" + minimize +
           u"\",\"Tor\":\"" + tor + u"\",\"KeepLocalServer\":\"" + keep + u"\"}]";
}

Settings loaded(const QString& text) {
    const std::optional<LoadedSettings> result = parseSettingsText(text);
    EXPECT_TRUE(result.has_value()) << text.toStdString();
    return result ? static_cast<const Settings&>(*result) : Settings{};
}

// Load, then save with the window as it was left: the round trip of one program run.
QString resaved(const QString& text, bool local1Checked, const QString& box) {
    const Settings s = loaded(text);
    return settingsText(
        saveValuesFor(s, kCaption, local1Checked, cleanAddressForSave(box, s.server).text));
}

TEST(SettingsText, DefaultFileHasTheNineKeysOnOneLine) {
    EXPECT_EQ(defaultSettingsText(QString()),
              fileText({}, u"1"_s, u"127.0.0.1:8090"_s, {}, u"0"_s, kDefaultUrl, u"0"_s));
    const Settings s = loaded(defaultSettingsText(QString()));
    EXPECT_EQ(s.localServer, u"1");
    EXPECT_EQ(s.server, u"127.0.0.1:8090");
    EXPECT_EQ(s.player, QString());
    EXPECT_EQ(s.minimize, u"0");
    EXPECT_EQ(s.keepLocalServer, u"0");
    EXPECT_EQ(s.serviceBaseUrl, kDefaultUrl);
}

struct TorCase {
    const char* name;
    const char* tor; // nullptr: key missing
    QString expected;
};

class TorTranslation : public ::testing::TestWithParam<TorCase> {};

TEST_P(TorTranslation, IsReadAndSavedBackInFull) {
    const TorCase& c = GetParam();
    const QString member = c.tor ? u",\"Tor\":\"" + q(c.tor) + u"\"" : QString();
    const QString text = u"[{\"Server\":\"h:1\"" + member + u"}]";
    EXPECT_EQ(loaded(text).serviceBaseUrl, c.expected);
    EXPECT_EQ(resaved(text, false, u"h:1"_s),
              fileText(kCaption, u"0"_s, u"h:1"_s, {}, {}, c.expected, u"0"_s));
}

INSTANTIATE_TEST_SUITE_P(Table, TorTranslation,
                         ::testing::Values(TorCase{"one_is_the_former_service", "1", kFormerUrl},
                                           TorCase{"zero_is_the_default_service", "0", kDefaultUrl},
                                           TorCase{"empty_is_the_default_service", "", kDefaultUrl},
                                           TorCase{"missing_is_the_default_service", nullptr,
                                                   kDefaultUrl},
                                           TorCase{"an_address_stays", "http://svc.example:81",
                                                   u"http://svc.example:81"_s},
                                           TorCase{"spaced_one_is_an_address", " 1", u" 1"_s}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AddressCase {
    const char* name;
    QString box;
    QString expected;
    bool changed;
};

class AddressCleanUp : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressCleanUp, RemovesOneFinalSlash) {
    const auto cleaned = cleanAddressForSave(GetParam().box, u"read:8090"_s);
    EXPECT_EQ(cleaned.text, GetParam().expected);
    EXPECT_EQ(cleaned.changed, GetParam().changed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AddressCleanUp,
    ::testing::Values(
        AddressCase{"plain", u"10.0.0.5:8090"_s, u"10.0.0.5:8090"_s, false},
        AddressCase{"final_slash", u"http://h:8090/"_s, u"http://h:8090"_s, true},
        AddressCase{"two_slashes_lose_one", u"http://h:8090//"_s, u"http://h:8090/"_s, true},
        AddressCase{"spaces_and_slash", u"  http://h:8090/  "_s, u"http://h:8090"_s, true},
        AddressCase{"spaces_without_slash_stay", u"  http://h:8090  "_s, u"  http://h:8090  "_s,
                    false},
        AddressCase{"tab_and_slash", u"\thttp://h/\t"_s, u"http://h"_s, true},
        AddressCase{"only_a_slash", u"/"_s, QString(), true},
        AddressCase{"empty_is_refilled", QString(), u"read:8090"_s, true},
        AddressCase{"blanks_only_are_refilled", u"   "_s, u"read:8090"_s, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsSave, Local1DecidesTheServerThatIsWritten) {
    const QString text =
        fileText({}, u"1"_s, u"remote:8090"_s, u"/usr/bin/mpv"_s, u"1"_s, u"1"_s, u"1"_s);
    // Checked: the address read at start, whatever the box shows.
    EXPECT_EQ(resaved(text, true, u"http://127.0.0.1:8090"_s),
              fileText(kCaption, u"1"_s, u"remote:8090"_s, u"/usr/bin/mpv"_s, u"1"_s, kFormerUrl,
                       u"1"_s));
    // Unchecked: the box after its clean-up.
    EXPECT_EQ(
        resaved(text, false, u" other:9000/ "_s),
        fileText(kCaption, u"0"_s, u"other:9000"_s, u"/usr/bin/mpv"_s, u"1"_s, kFormerUrl, u"1"_s));
    // Unchecked with an empty box: refilled with the address read at start.
    EXPECT_EQ(resaved(text, false, QString()),
              fileText(kCaption, u"0"_s, u"remote:8090"_s, u"/usr/bin/mpv"_s, u"1"_s, kFormerUrl,
                       u"1"_s));
}

TEST(SettingsSave, HandEditedAndUnknownKeysAreOverwrittenOrDropped) {
    const QString text =
        uR"([{"Zeta":"x","Title":"mine","Info":"me","4zir":"here","Server":"s:1",)"
        uR"("Player":null,"Minimize":null,"LocalServer":null,"Extra":{"a":[1]}},{"Server":"no"}])"_s;
    const Settings s = loaded(text);
    EXPECT_EQ(s.server, u"s:1");
    EXPECT_EQ(s.player, QString());
    EXPECT_EQ(s.minimize, QString());
    EXPECT_EQ(s.localServer, QString());
    EXPECT_EQ(s.keepLocalServer, u"0"); // missing
    EXPECT_EQ(resaved(text, false, u"s:1"_s),
              fileText(kCaption, u"0"_s, u"s:1"_s, {}, {}, kDefaultUrl, u"0"_s));
}

TEST(SettingsSave, QuotesBackslashesAndControlCharactersRoundTrip) {
    Settings s;
    s.player = uR"(C:\Players\"mpv".exe)"_s;
    s.server = uR"(h"o\st:1)"_s;
    s.minimize = u"line\nbreak\ttab\x01"_s;
    s.serviceBaseUrl = u"http://сервис.рф/путь"_s;
    s.keepLocalServer = u"1"_s;
    const QString text = settingsText(saveValuesFor(s, u"Заголовок \"1\""_s, true, QString()));
    EXPECT_FALSE(text.contains(u'\n'));
    const Settings back = loaded(text);
    EXPECT_EQ(back.player, s.player);
    EXPECT_EQ(back.server, s.server);
    EXPECT_EQ(back.minimize, s.minimize);
    EXPECT_EQ(back.serviceBaseUrl, s.serviceBaseUrl);
    EXPECT_EQ(back.localServer, u"1");
    // Ordinary values are written as they are: no escaped "/" and no \u forms for Cyrillic.
    EXPECT_TRUE(text.contains(u"\"Tor\":\"http://сервис.рф/путь\""));
}

TEST(SettingsLoad, NonStringValuesReadAsTheirText) {
    const Settings s = loaded(uR"([{"Minimize":1,"LocalServer":true,"KeepLocalServer":0}])"_s);
    EXPECT_EQ(s.minimize, u"1");
    EXPECT_EQ(s.localServer, u"true");
    EXPECT_EQ(s.keepLocalServer, u"0");
}

class NotASettingsFile : public ::testing::TestWithParam<const char*> {};

TEST_P(NotASettingsFile, IsRefused) {
    EXPECT_EQ(parseSettingsText(q(GetParam())), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Table, NotASettingsFile,
                         ::testing::Values("", "   ", "{}", "[]", "[1]", "[[]]", "[null]",
                                           "[\"Server\"]", "{\"Server\":\"x\"}",
                                           "[{\"Server\":\"x\"}", "[{\"Server\":\"x\"}]junk",
                                           "[{\"Player\":{\"a\":1}}]", "[{\"Tor\":[\"1\"]}]",
                                           "[{\"Server\":\"a\"\"b\"}]"));

// Values that begin with U+FEFF (as UTF-16 bytes FE FF FE FF ... read) are saved and read back
// unchanged.
TEST(SettingsSave, ValuesBeginningWithAByteOrderMarkCharacterRoundTrip) {
    const QString odd = QStringLiteral("\uFEFF\uFEFF");
    const Settings s = loaded(u"[{\"Server\":\"" + odd + u"\",\"Tor\":\"" + odd + u"\"}]");
    EXPECT_EQ(s.server, odd);
    EXPECT_EQ(s.serviceBaseUrl, odd);
    const QString text = settingsText(saveValuesFor(s, kCaption, false, s.server));
    const Settings back = loaded(qb::platform::decodeText(qb::platform::encodeLegacy(text)));
    EXPECT_EQ(back.server, odd);
    EXPECT_EQ(back.serviceBaseUrl, odd);
}

struct MaskCase {
    const char* text;
    const char* shown;
};

class PasswordMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PasswordMask, HidesThePasswordOfEveryAddressAndNothingElse) {
    const QString shown = qb::app::withoutPasswords(q(GetParam().text));
    EXPECT_EQ(shown, q(GetParam().shown));
    EXPECT_FALSE(shown.contains(u"secret"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PasswordMask,
    ::testing::Values(
        MaskCase{"http://user:secret@host:8090", "http://user:***@host:8090"},
        MaskCase{"user:secret@127.0.0.1:8090", "user:***@127.0.0.1:8090"},
        MaskCase{"https://:secret@host/torrent/list", "https://:***@host/torrent/list"},
        // A password typed with ":" or "@" in it is hidden whole, up to the host.
        MaskCase{"http://user:se:cr@et@host:8090/x", "http://user:***@host:8090/x"},
        MaskCase{"Нет ответа от http://u:secret@h:1/echo (http://u2:secret2@h2)",
                 "Нет ответа от http://u:***@h:1/echo (http://u2:***@h2)"},
        MaskCase{"Сервер \"http://user:secret@host\"", "Сервер \"http://user:***@host\""},
        MaskCase{"link=http://user:secret@host", "link=http://user:***@host"},
        // Addresses without a password and ordinary texts stay as they are.
        MaskCase{"http://user@host:8090", "http://user@host:8090"},
        MaskCase{"http://127.0.0.1:8090/torrent/list", "http://127.0.0.1:8090/torrent/list"},
        MaskCase{"Error: (12029) A connection with the server could not be established",
                 "Error: (12029) A connection with the server could not be established"},
        MaskCase{"Время: 12:30, почта a@b.example", "Время: 12:30, почта a@b.example"},
        MaskCase{"", ""}));

} // namespace
