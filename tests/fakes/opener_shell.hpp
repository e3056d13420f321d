#pragma once

#include "shell/desktop/window_shell.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorpa::fakes {

// A window shell that only records the addresses and texts handed to the system.
class OpenerShell : public desktop::WindowShell {
  public:
    void addFacility(std::shared_ptr<desktop::Facility>) override {}
    void setStartupHook(std::function<void()>) override {}
    void openExternally(const std::string &url) override { opened.push_back(url); }
    bool copyText(const std::string &text) override {
        copied.push_back(text);
        return true;
    }
    void prepareForRestart() override {}
    std::optional<std::string> build(const desktop::ShellConfig &) override { return std::nullopt; }
    int run() override { return 0; }
    void takeRequest(const desktop::InstanceRequest &) override {}
    std::vector<std::string> opened;
    std::vector<std::string> copied;
};

} // namespace zorpa::fakes
