#include "shell/updater/updater.hpp"
#include "updater_test_support.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zorpa::updater {
namespace {

using namespace testing;

const std::string installedProgram = "#!/bin/sh\necho zorpa 0.2.0 \"$@\"\n";
const std::string releasedProgram = "#!/bin/sh\necho zorpa 0.3.0 \"$@\"\n";

// What one test publishes on the loopback server, and how it is spoilt.
struct Release {
    std::string version = "0.3.0";
    std::string trustedComment = "timestamp:1700000000\tversion:0.3.0";
    bool legacySignature = false;
    bool signWithOtherKey = false;
    bool singleTarget = false; // top-level url and signature instead of platforms
    std::string route;         // a server route the package's address goes through
    bool packageOverHttp = false;
    std::function<void(std::string &)> spoilPackage;   // after signing
    std::function<void(std::string &)> spoilSignature; // the signature file's text
};

// A real HTTPS server on loopback with a certificate made here, keys made by minisign, and an
// installed program in a scratch folder for each test.
class ReleaseServer : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        suite = std::make_unique<TempDir>();
        fs::create_directories(suite->path() / "www");
        certificate = makeCertificate(suite->path());
        keys = makeKeyPair(suite->path(), "release");
        otherKeys = makeKeyPair(suite->path(), "other");
        server = std::make_unique<HttpsServer>(suite->path() / "www", certificate);
    }
    static void TearDownTestSuite() {
        server.reset();
        suite.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(server->ready()) << "the loopback HTTPS server did not start";
        name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        releaseDir_ = suite->path() / "www" / name_ / "downloads" / "zorpa";
        fs::create_directories(releaseDir_);
        writeFile(app() / "zorpa", installedProgram, fs::perms(0755));
        writeFile(app() / "share" / "rates.json", R"({"v":2})");

        config_ =
            configOf(*server, name_, keys, certificate, app() / "zorpa", std::chrono::seconds(5));
        config_.transport.stallTimeout = std::chrono::seconds(1);
    }

    fs::path app() const { return scratch_.path() / "app"; }

    // Publishes a signed package and the manifest naming it; yields the package's size.
    std::size_t publish(const Release &release) {
        std::string package =
            makeTar({{"zorpa", releasedProgram, 0755}, {"share/rates.json", R"({"v":3})"}});
        std::string file = "zorpa-" + release.version + "-linux-x86_64.tar.gz";
        writeFile(releaseDir_ / file, package);
        std::string signature =
            sign(release.signWithOtherKey ? otherKeys : keys, releaseDir_ / file,
                 release.trustedComment, release.legacySignature);
        if (release.spoilPackage) {
            release.spoilPackage(package);
            writeFile(releaseDir_ / file, package);
        }
        if (release.spoilSignature)
            release.spoilSignature(signature);
        std::string path = release.route + "/" + name_ + "/downloads/zorpa/" + file;
        nlohmann::ordered_json asset = {
            {"signature", toBase64(signature)},
            {"url", release.packageOverHttp ? server->http(path) : server->https(path)}};
        nlohmann::ordered_json manifest = {{"version", release.version},
                                           {"notes", "Faster start"},
                                           {"pub_date", "2025-06-01T12:00:00Z"}};
        if (release.singleTarget)
            manifest.update(asset);
        else
            manifest["platforms"] = {{"linux-x86_64", asset}};
        writeFile(releaseDir_ / "latest.json", manifest.dump(2));
        return package.size();
    }

    static inline std::unique_ptr<TempDir> suite;
    static inline Certificate certificate;
    static inline KeyPair keys;
    static inline KeyPair otherKeys;
    static inline std::unique_ptr<HttpsServer> server;

    TempDir scratch_;
    std::string name_;
    fs::path releaseDir_;
    UpdaterConfig config_;
};

// Runs restartInstalled in a child and yields what the program it became printed.
std::string outputAfterRestart(const UpdaterConfig &config,
                               const std::vector<std::string> &arguments) {
    int fds[2];
    if (::pipe(fds) != 0)
        return "no pipe";
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        restartInstalled(config, arguments);
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    return output;
}

TEST_F(ReleaseServer, NewerReleaseIsFoundVerifiedInstalledAndRestartedInto) {
    publish({});
    auto found = checkForUpdate(config_);
    ASSERT_TRUE(found.ok()) << found.error().message;
    ASSERT_TRUE(found.value().has_value());
    const UpdateRecord &update = *found.value();
    EXPECT_EQ(update.version, "0.3.0");
    EXPECT_EQ(update.currentVersion, "0.2.0");
    EXPECT_EQ(update.date, "2025-06-01T12:00:00Z");
    EXPECT_EQ(update.notes, "Faster start");
    EXPECT_EQ(update.target, "linux-x86_64");

    std::size_t lastReceived = 0;
    auto package = downloadUpdate(config_, update,
                                  [&](std::size_t received, auto) { lastReceived = received; });
    ASSERT_TRUE(package.ok()) << package.error().message;
    EXPECT_EQ(package.value().version(), "0.3.0");
    EXPECT_EQ(lastReceived, package.value().bytes().size());
    EXPECT_EQ(readFile(app() / "zorpa"), installedProgram) << "a download alone installs nothing";

    auto installed = installUpdate(config_, package.value());
    ASSERT_TRUE(installed.ok()) << installed.error().message;
    EXPECT_EQ(readFile(app() / "zorpa"), releasedProgram);
    EXPECT_EQ(readFile(app() / "share" / "rates.json"), R"({"v":3})");
    EXPECT_EQ(outputAfterRestart(config_, {"--automation"}), "zorpa 0.3.0 --automation\n")
        << "the new program starts with the arguments of the old one";
}

TEST_F(ReleaseServer, AcceptsEveryFormOfAGoodRelease) {
    struct Case {
        std::string name;
        Release release;
    };
    std::vector<Case> cases(5);
    cases[0].name = "legacy signature";
    cases[0].release.legacySignature = true;
    cases[1].name = "single-target manifest";
    cases[1].release.singleTarget = true;
    cases[2].name = "leading v on both sides";
    cases[2].release.version = "v0.3.0";
    cases[2].release.trustedComment = "version:v0.3.0";
    cases[3].name = "redirect that stays on HTTPS";
    cases[3].release.route = "/redirect";
    cases[4].name = "body without a length";
    cases[4].release.route = "/nolength";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(app() / "zorpa", installedProgram, fs::perms(0755));
        publish(c.release);
        auto found = checkForUpdate(config_);
        ASSERT_TRUE(found.ok()) << found.error().message;
        ASSERT_TRUE(found.value().has_value());
        auto installed = downloadAndInstall(config_, *found.value());
        ASSERT_TRUE(installed.ok()) << installed.error().message;
        EXPECT_EQ(readFile(app() / "zorpa"), releasedProgram);
    }
}

TEST_F(ReleaseServer, SameOrOlderVersionsOfferNothing) {
    auto before = snapshot(scratch_.path());
    for (std::string version : {"0.2.0", "v0.2.0", "0.1.9", "0.2.0-rc.1", "0.0.1"}) {
        SCOPED_TRACE(version);
        Release release;
        release.version = version;
        release.trustedComment = "version:" + version;
        publish(release);
        auto found = checkForUpdate(config_);
        ASSERT_TRUE(found.ok()) << found.error().message;
        EXPECT_FALSE(found.value().has_value());
    }
    EXPECT_EQ(snapshot(scratch_.path()), before);
}

TEST_F(ReleaseServer, DownloadRefusesARecordThatIsNotNewer) {
    publish({});
    auto found = checkForUpdate(config_);
    ASSERT_TRUE(found.ok() && found.value().has_value());
    UpdateRecord update = *found.value();
    config_.currentVersion = "0.3.0";
    EXPECT_FALSE(downloadUpdate(config_, update).ok());
}

struct RefusalCase {
    std::string name;
    std::function<void(Release &)> release{};
    std::function<void(UpdaterConfig &, const HttpsServer &, const std::string &, std::size_t)>
        configure{};
    bool refusedByCheck = false;
};

std::string flipMiddle(std::string text) {
    text[text.size() / 2] = static_cast<char>(text[text.size() / 2] ^ 0x20);
    return text;
}

TEST_F(ReleaseServer, RefusesEveryBadReleaseWithoutATrace) {
    auto endpointPath = [](const std::string &test) {
        return "/" + test + "/downloads/zorpa/latest.json";
    };
    const std::vector<RefusalCase> cases = {
        {"tampered package",
         [](Release &r) { r.spoilPackage = [](auto &p) { p = flipMiddle(p); }; }},
        {"package with a byte added",
         [](Release &r) { r.spoilPackage = [](auto &p) { p.push_back('\0'); }; }},
        {"signed by another key", [](Release &r) { r.signWithOtherKey = true; }},
        {"trusted comment names another version",
         [](Release &r) { r.trustedComment = "timestamp:1\tversion:0.3.1"; }},
        {"trusted comment names no version",
         [](Release &r) { r.trustedComment = "timestamp:1\tfile:zorpa.tar.gz"; }},
        {"manifest raised above the signed version",
         [](Release &r) {
             r.version = "0.4.0";
             r.trustedComment = "version:0.3.0";
         }},
        {"truncated signature",
         [](Release &r) { r.spoilSignature = [](auto &s) { s.resize(s.size() / 2); }; }},
        {"garbled signature",
         [](Release &r) {
             r.spoilSignature = [](auto &s) {
                 std::size_t at = s.find('\n') + 50;
                 s[at] = s[at] == 'A' ? 'B' : 'A';
             };
         }},
        {"signature that is no signature",
         [](Release &r) { r.spoilSignature = [](auto &s) { s = "not a signature"; }; }},
        {"http endpoint", nullptr,
         [&](UpdaterConfig &c, const HttpsServer &s, const std::string &test, std::size_t) {
             c.endpoint = s.http(endpointPath(test));
         },
         true},
        {"https endpoint redirecting to http", nullptr,
         [&](UpdaterConfig &c, const HttpsServer &s, const std::string &test, std::size_t) {
             c.endpoint = s.https("/redirect-http" + endpointPath(test));
         },
         true},
        {"package over http", [](Release &r) { r.packageOverHttp = true; }},
        {"package redirecting to http", [](Release &r) { r.route = "/redirect-http"; }},
        {"oversized package", nullptr,
         [](UpdaterConfig &c, const HttpsServer &, const std::string &, std::size_t size) {
             c.maxPackageBytes = size - 1;
         }},
        {"oversized package without a length", [](Release &r) { r.route = "/nolength"; },
         [](UpdaterConfig &c, const HttpsServer &, const std::string &, std::size_t size) {
             c.maxPackageBytes = size - 1;
         }},
        {"oversized manifest", nullptr,
         [](UpdaterConfig &c, const HttpsServer &, const std::string &, std::size_t) {
             c.maxManifestBytes = 64;
         },
         true},
        {"stalling server", [](Release &r) { r.route = "/stall"; }},
        {"certificate not trusted", nullptr,
         [](UpdaterConfig &c, const HttpsServer &, const std::string &, std::size_t) {
             c.transport.caFile.clear();
         },
         true},
        {"certificate for another host name", nullptr,
         [&](UpdaterConfig &c, const HttpsServer &s, const std::string &test, std::size_t) {
             c.endpoint = "https://localhost:" + std::to_string(s.httpsPort()) + endpointPath(test);
         },
         true},
        {"no usable public key", nullptr,
         [](UpdaterConfig &c, const HttpsServer &, const std::string &, std::size_t) {
             c.publicKey = "bm90IGEga2V5Cg==";
         },
         true},
    };
    auto before = snapshot(scratch_.path());
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        Release release;
        if (c.release)
            c.release(release);
        std::size_t size = publish(release);
        UpdaterConfig tried = config_;
        if (c.configure)
            c.configure(tried, *server, name_, size);

        auto found = checkForUpdate(tried);
        if (c.refusedByCheck) {
            EXPECT_FALSE(found.ok());
        } else {
            ASSERT_TRUE(found.ok()) << found.error().message;
            ASSERT_TRUE(found.value().has_value());
            auto installed = downloadAndInstall(tried, *found.value());
            EXPECT_FALSE(installed.ok());
        }
        EXPECT_EQ(snapshot(scratch_.path()), before);
    }
}

} // namespace
} // namespace zorpa::updater
