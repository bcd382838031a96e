#pragma once

#include <QString>

#include <optional>
#include <utility>

// The result of an operation on files that can fail: a value, or the reason there is none.
// Expected<void> carries no value: success, or the reason for the failure.
template <typename T>
class Expected {
public:
    Expected(T value) : value_(std::move(value)) {}
    static Expected Failure(QString reason) { return Expected(std::nullopt, std::move(reason)); }

    explicit operator bool() const { return value_.has_value(); }
    const T &operator*() const { return *value_; }
    const T *operator->() const { return &*value_; }
    // Why it failed; "" on success.
    const QString &Reason() const { return reason_; }

private:
    Expected(std::nullopt_t, QString reason) : reason_(std::move(reason)) {}

    std::optional<T> value_;
    QString reason_;
};

template <>
class Expected<void> {
public:
    Expected() = default;
    static Expected Failure(QString reason) { return Expected(std::move(reason)); }

    explicit operator bool() const { return !failed_; }
    const QString &Reason() const { return reason_; }

private:
    explicit Expected(QString reason) : reason_(std::move(reason)), failed_(true) {}

    QString reason_;
    bool failed_ = false;
};
