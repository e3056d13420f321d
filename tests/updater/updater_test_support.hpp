#pragma once

// Helpers of the updater tests: scratch folders, child programs (minisign, openssl, the loopback
// HTTPS server), packages made with libarchive and snapshots of installed folders.

#include "shell/updater/updater_config.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sodium.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace zorpa::updater::testing {

namespace fs = std::filesystem;

class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "zorpa-updater-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    const fs::path &path() const { return path_; }

  private:
    fs::path path_;
};

inline std::string readFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const fs::path &path, const std::string &content,
                      fs::perms mode = fs::perms(0644)) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    fs::permissions(path, mode);
}

inline std::string toBase64(const std::string &bytes) {
    std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(),
                      reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1); // the terminating zero
    return text;
}

struct RunResult {
    int status = -1;
    std::string output; // standard output and standard error together
};

// Runs a program found on PATH and waits for it.
inline RunResult run(const std::vector<std::string> &args) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    std::vector<std::string> copies(args);
    std::vector<char *> argv;
    for (std::string &arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    RunResult result;
    if (spawned != 0) {
        ::close(pipeFds[0]);
        result.output = "cannot start " + args[0];
        return result;
    }
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// One entry of a package made for a test.
struct Entry {
    enum class Kind { file, directory, symlink, hardlink, characterDevice, fifo };
    std::string path;
    std::string content;
    unsigned mode = 0644;
    Kind kind = Kind::file;
    std::string link{}; // target of a symlink or hard link
};

// A tar archive of the entries, gzip-compressed unless `gzip` is false.
inline std::string makeTar(const std::vector<Entry> &entries, bool gzip = true) {
    std::string out;
    archive *writer = archive_write_new();
    if (gzip)
        archive_write_add_filter_gzip(writer);
    archive_write_set_format_pax_restricted(writer);
    archive_write_set_bytes_in_last_block(writer, 1);
    archive_write_open(
        writer, &out, nullptr,
        [](archive *, void *data, const void *buffer, size_t length) -> la_ssize_t {
            static_cast<std::string *>(data)->append(static_cast<const char *>(buffer), length);
            return static_cast<la_ssize_t>(length);
        },
        nullptr);
    for (const Entry &e : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path.c_str());
        archive_entry_set_perm(entry, e.mode);
        switch (e.kind) {
        case Entry::Kind::file:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, static_cast<la_int64_t>(e.content.size()));
            break;
        case Entry::Kind::directory:
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        case Entry::Kind::symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.link.c_str());
            break;
        case Entry::Kind::hardlink:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, e.link.c_str());
            break;
        case Entry::Kind::characterDevice:
            archive_entry_set_filetype(entry, AE_IFCHR);
            archive_entry_set_rdevmajor(entry, 1);
            archive_entry_set_rdevminor(entry, 3);
            break;
        case Entry::Kind::fifo:
            archive_entry_set_filetype(entry, AE_IFIFO);
            break;
        }
        archive_write_header(writer, entry);
        if (e.kind == Entry::Kind::file)
            archive_write_data(writer, e.content.data(), e.content.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    return out;
}

// Every entry below a folder with its type, mode and content, to show that nothing changed.
inline std::map<std::string, std::string> snapshot(const fs::path &dir) {
    std::map<std::string, std::string> entries;
    std::error_code error;
    for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end;
         it.increment(error)) {
        fs::file_status status = it->symlink_status();
        std::string description = std::to_string(static_cast<int>(status.type())) + " " +
                                  std::to_string(static_cast<unsigned>(status.permissions()));
        if (status.type() == fs::file_type::regular)
            description += " " + readFile(it->path());
        entries[fs::relative(it->path(), dir).string()] = description;
    }
    return entries;
}

// A Minisign key pair made by the minisign tool, without a password.
struct KeyPair {
    fs::path publicFile;
    fs::path secretFile;
    std::string publicBase64; // the form the updater is configured with
};

inline KeyPair makeKeyPair(const fs::path &dir, const std::string &name) {
    KeyPair keys{dir / (name + ".pub"), dir / (name + ".key"), {}};
    RunResult made = run({"minisign", "-G", "-W", "-f", "-p", keys.publicFile.string(), "-s",
                          keys.secretFile.string()});
    EXPECT_EQ(made.status, 0) << made.output;
    keys.publicBase64 = toBase64(readFile(keys.publicFile));
    return keys;
}

// Signs a file with the minisign tool and yields the signature file's text.
inline std::string sign(const KeyPair &keys, const fs::path &file, const std::string &trusted,
                        bool legacy = false) {
    fs::path signature = file.string() + ".minisig";
    std::vector<std::string> args = {"minisign", "-S",          "-s", keys.secretFile.string(),
                                     "-m",       file.string(), "-x", signature.string(),
                                     "-t",       trusted};
    if (legacy)
        args.push_back("-l");
    RunResult result = run(args);
    EXPECT_EQ(result.status, 0) << result.output;
    return readFile(signature);
}

// A self-signed certificate for 127.0.0.1 made with openssl; the tests trust it through the
// transport's CA file and nothing else does.
struct Certificate {
    fs::path cert;
    fs::path key;
};

inline Certificate makeCertificate(const fs::path &dir) {
    Certificate made{dir / "cert.pem", dir / "key.pem"};
    RunResult result = run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                            "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                            "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                            made.key.string(), "-out", made.cert.string()});
    EXPECT_EQ(result.status, 0) << result.output;
    return made;
}

// The loopback server of https_server.py, which ends when this object goes.
class HttpsServer {
  public:
    HttpsServer(const fs::path &root, const Certificate &certificate) {
        int input[2];
        int output[2];
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        std::vector<std::string> args = {"/usr/bin/python3", ZORPA_UPDATER_TEST_SERVER,
                                         root.string(), certificate.cert.string(),
                                         certificate.key.string()};
        std::vector<char *> argv;
        for (std::string &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        stdin_ = input[1];
        if (spawned != 0) {
            pid_ = -1;
            ::close(output[0]);
            return;
        }
        std::string line;
        char c = 0;
        while (::read(output[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(output[0]);
        std::sscanf(line.c_str(), "PORTS %d %d", &httpsPort_, &httpPort_);
    }
    HttpsServer(const HttpsServer &) = delete;
    HttpsServer &operator=(const HttpsServer &) = delete;
    ~HttpsServer() {
        if (stdin_ >= 0)
            ::close(stdin_);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }

    bool ready() const { return httpsPort_ > 0 && httpPort_ > 0; }
    std::string https(const std::string &path) const {
        return "https://127.0.0.1:" + std::to_string(httpsPort_) + path;
    }
    std::string http(const std::string &path) const {
        return "http://127.0.0.1:" + std::to_string(httpPort_) + path;
    }
    int httpsPort() const { return httpsPort_; }

  private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int httpsPort_ = 0;
    int httpPort_ = 0;
};

// An updater of `executable` at 0.2.0 that asks `server` for the latest release published under
// `name`, trusting the test's certificate and release key.
inline UpdaterConfig configOf(const HttpsServer &server, const std::string &name,
                              const KeyPair &keys, const Certificate &certificate,
                              const fs::path &executable, std::chrono::seconds timeout) {
    UpdaterConfig config;
    config.currentVersion = "0.2.0";
    config.installed.executable = executable;
    config.endpoint = server.https("/" + name + "/downloads/zorpa/latest.json");
    config.publicKey = keys.publicBase64;
    config.target = "linux-x86_64";
    config.transport.caFile = certificate.cert.string();
    config.transport.timeout = timeout;
    return config;
}

} // namespace zorpa::updater::testing
