#include "store/DatabaseLocation.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DatabaseLocation, ReadsTheFormsOfAServerAddress)
{
    const struct {
        const char* url;
        const char* host;
        int port;
        const char* user;
        const char* database;
        const char* password;
        const char* options;
    } cases[] = {
        {"postgresql://clock@db.example/tellarin", "db.example", -1, "clock", "tellarin", "", ""},
        {"postgres://db.example:5433/tellarin", "db.example", 5433, "", "tellarin", "", ""},
        {"postgresql://a%40b:p%3Aw@[::1]:6000/t%20c", "::1", 6000, "a@b", "t c", "p:w", ""},
        {"postgresql://clock@/tellarin?host=/run/pg&sslmode=require&connect_timeout=2", "/run/pg", -1,
         "clock", "tellarin", "", "sslmode=require;connect_timeout=2"},
        {"postgresql://%2Fvar%2Frun%2Fpostgresql/clock", "/var/run/postgresql", -1, "", "clock", "", ""},
        {"postgresql://h/d?user=u&port=7&dbname=e&password=s", "h", 7, "u", "e", "s", ""},
    };
    for (const auto& c : cases) {
        QString error;
        const auto location = DatabaseLocation::parse(QString::fromUtf8(c.url), &error);
        ASSERT_TRUE(location.has_value()) << c.url << ' ' << qPrintable(error);
        EXPECT_TRUE(location->isServer()) << c.url;
        EXPECT_EQ(location->host(), QString::fromUtf8(c.host)) << c.url;
        EXPECT_EQ(location->port(), c.port) << c.url;
        EXPECT_EQ(location->user(), QString::fromUtf8(c.user)) << c.url;
        EXPECT_EQ(location->databaseName(), QString::fromUtf8(c.database)) << c.url;
        EXPECT_EQ(location->password(), QString::fromUtf8(c.password)) << c.url;
        EXPECT_EQ(location->connectOptions(), QString::fromUtf8(c.options)) << c.url;
        // What is shown or kept never carries the password, and reads back as the same place.
        EXPECT_FALSE(location->displayUrl().contains(QStringLiteral(":p%3Aw@"))) << c.url;
        const auto again = DatabaseLocation::parse(location->displayUrl());
        ASSERT_TRUE(again.has_value()) << qPrintable(location->displayUrl());
        EXPECT_EQ(again->host(), location->host()) << c.url;
        EXPECT_EQ(again->databaseName(), location->databaseName()) << c.url;
        EXPECT_EQ(again->connectOptions(), location->connectOptions()) << c.url;
    }
}

TEST(DatabaseLocation, RefusesWhatIsNotAServerAddress)
{
    for (const char* url : {"mysql://h/d", "db.example/tellarin", "postgresql://h:port/d",
                            "postgresql://h:0/d", "postgresql://[::1/d", "postgresql://h/d?options=a;b"}) {
        QString error;
        EXPECT_FALSE(DatabaseLocation::parse(QString::fromUtf8(url), &error).has_value()) << url;
        EXPECT_FALSE(error.isEmpty()) << url;
    }
    for (const char* url : {"", "  ", "file", "FILE"})
        EXPECT_FALSE(DatabaseLocation::parse(QString::fromUtf8(url))->isServer()) << url;
}

TEST(StationSettings, CommandLineThenEnvironmentThenTheKeptAddress)
{
    QTemporaryDir folder;
    StationSettings settings(folder.path());
    settings.setDatabaseUrl(QStringLiteral("postgresql://clock:secret@kept/tellarin"));
    // The password stays with libpq's own sources, never in the station's file.
    EXPECT_EQ(settings.databaseUrl(), QStringLiteral("postgresql://clock@kept/tellarin"));

    const struct {
        QStringList arguments;
        const char* environment;
        const char* host; // empty: the embedded file
    } cases[] = {
        {{QStringLiteral("tellarin")}, "", "kept"},
        {{QStringLiteral("tellarin")}, "postgresql://env/x", "env"},
        {{QStringLiteral("tellarin"), QStringLiteral("--database"), QStringLiteral("postgresql://arg/x")},
         "postgresql://env/x",
         "arg"},
        {{QStringLiteral("tellarin"), QStringLiteral("--database=file")}, "postgresql://env/x", ""},
    };
    for (const auto& c : cases) {
        const auto location =
            StationSettings::resolve(c.arguments, QString::fromUtf8(c.environment), settings, nullptr);
        ASSERT_TRUE(location.has_value());
        EXPECT_EQ(location->host(), QString::fromUtf8(c.host)) << qPrintable(c.arguments.join(' '));
        EXPECT_EQ(location->isServer(), *c.host != 0);
    }

    settings.setDatabaseUrl(QString());
    EXPECT_FALSE(StationSettings::resolve({QStringLiteral("tellarin")}, {}, settings, nullptr)->isServer());
    // The station's name is chosen once and kept.
    const QString name = settings.stationName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(StationSettings(folder.path()).stationName(), name);
}
