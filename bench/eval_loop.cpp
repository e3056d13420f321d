// Times evaluateLenient on every line of an expressions file ("name<TAB>expression") and prints
// "name<TAB>ns per evaluation<TAB>result", the same output as the big.js baseline, so that both
// builds of the engine can be compared with it line by line.
#include "core/expression.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char **argv) {
    if (argc < 2) {
        std::cerr << "usage: eval_loop FILE [ITERATIONS]\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "eval_loop: cannot read " << argv[1] << "\n";
        return 1;
    }
    const long iterations = argc > 2 ? std::atol(argv[2]) : 20000;
    std::string line;
    while (std::getline(in, line)) {
        auto tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string name = line.substr(0, tab);
        const std::string expression = line.substr(tab + 1);
        std::optional<zorpa::core::Decimal> result;
        for (long i = 0; i < iterations / 10; ++i)
            result = zorpa::core::evaluateLenient(expression);
        auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < iterations; ++i)
            result = zorpa::core::evaluateLenient(expression);
        auto elapsed = std::chrono::steady_clock::now() - start;
        double ns = std::chrono::duration<double, std::nano>(elapsed).count() / iterations;
        std::printf("%s\t%.0f\t%s\n", name.c_str(), ns,
                    result ? result->toFixed().c_str() : "no result");
    }
    return 0;
}
