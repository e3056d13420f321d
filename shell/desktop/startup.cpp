#include "shell/desktop/startup.hpp"

#include <cstring>
#include <optional>
#include <pthread.h>

namespace zorpa::desktop {
namespace {

struct Job {
    const std::function<Result<ShellConfig, std::string>()> *build;
    std::optional<Result<ShellConfig, std::string>> result;
};

void *runJob(void *data) {
    auto *job = static_cast<Job *>(data);
    job->result.emplace((*job->build)());
    return nullptr;
}

} // namespace

Result<ShellConfig, std::string>
buildConfigOnThread(const std::function<Result<ShellConfig, std::string>()> &build) {
    using Outcome = Result<ShellConfig, std::string>;
    Job job{&build, std::nullopt};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    int error = pthread_attr_setstacksize(&attr, configStackBytes);
    pthread_t thread;
    if (error == 0) {
        error = pthread_create(&thread, &attr, runJob, &job);
    }
    pthread_attr_destroy(&attr);
    if (error != 0) {
        return Outcome(std::string("unable to create thread with 8MiB stack: ") +
                       std::strerror(error));
    }
    pthread_join(thread, nullptr);
    if (!job.result || !job.result->ok()) {
        std::string reason = job.result ? job.result->error() : std::string("no result");
        return Outcome("the generated configuration failed during creation: " + reason);
    }
    return *job.result;
}

} // namespace zorpa::desktop
