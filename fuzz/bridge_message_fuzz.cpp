#include "fuzz_check.hpp"
#include "shell/desktop/app_info_facility.hpp"
#include "shell/desktop/bridge.hpp"
#include "shell/desktop/opener_facility.hpp"
#include "shell/desktop/updater_facility.hpp"
#include "shell/desktop/url_scope.hpp"
#include "tests/fakes/opener_shell.hpp"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using namespace zorpa;
using namespace zorpa::desktop;
using fuzz::require;

namespace {

// Answers at once with its arguments, as the window's commands do.
class EchoFacility : public Facility {
  public:
    explicit EchoFacility(std::string name) : name_(std::move(name)) {}
    std::string_view name() const override { return name_; }
    void call(std::string_view, const nlohmann::json &args, Reply reply) override {
        reply(callValue(args));
    }

  private:
    std::string name_;
};

const std::vector<CallSource> sources{
    {"main", "zorpa://app"}, {"main", "https://evil.example"}, {"other", "zorpa://app"}};

} // namespace

// The first byte picks the calling page; the rest is its message as the page's script sent it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static fakes::OpenerShell shell;
    static const Bridge bridge = [] {
        Bridge made(PermissionSet("main", "zorpa://app", interfaceGrants()));
        made.add(std::make_shared<EchoFacility>("window"));
        made.add(std::make_shared<EchoFacility>("process"));
        made.add(std::make_shared<OpenerFacility>(shell));
        made.add(std::make_shared<UpdaterFacility>(UpdaterFacility::Hooks{}));
        made.add(std::make_shared<AppInfoFacility>(
            AppIdentity{"Zorpa", "0.2.0", "com.brenlow.zorpa", "", "zorpa", ""}));
        return made;
    }();
    const CallSource &source = sources[data[0] % sources.size()];
    const nlohmann::json message =
        nlohmann::json::parse(fuzz::textOf(data + 1, size - 1), nullptr, false);
    if (message.is_discarded()) {
        return 0;
    }
    shell.opened.clear();
    int answers = 0;
    bridge.handle(source, message, [&](CallResult) { ++answers; });
    require(answers == 1);
    for (const std::string &url : shell.opened) {
        require(source.windowLabel == "main" && source.origin == "zorpa://app");
        require(isOpenableUrl(url));
    }
    return 0;
}
