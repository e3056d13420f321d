#pragma once

#include "ports/http.hpp"

#include <cassert>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace zorpa::fakes {

// An Http whose requests stay open until the test answers them, oldest first.
class ScriptedHttp : public platform::Http {
  public:
    void get(const std::string &url, Completion done) override {
        requests.push_back(url);
        open_.push_back(std::move(done));
    }

    // Requests sent and not yet answered.
    std::size_t open() const { return open_.size(); }

    void respond(int status, std::string body) {
        finish(platform::HttpResponse{status, std::move(body)});
    }
    void fail(std::string message) { finish(platform::HttpFailure{std::move(message)}); }

    // Every URL asked for, in order.
    std::vector<std::string> requests;

  private:
    void finish(const platform::HttpResult &result) {
        assert(!open_.empty());
        Completion done = std::move(open_.front());
        open_.pop_front();
        done(result);
    }

    std::deque<Completion> open_;
};

} // namespace zorpa::fakes
