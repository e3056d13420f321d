#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace zorpa {

// A value or an error: failures are returned, never thrown.
template <class T, class E> class Result {
  public:
    Result(T value) : data_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : data_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const {
        assert(ok());
        return std::get<0>(data_);
    }
    T &value() {
        assert(ok());
        return std::get<0>(data_);
    }
    const E &error() const {
        assert(!ok());
        return std::get<1>(data_);
    }

  private:
    std::variant<T, E> data_;
};

} // namespace zorpa
