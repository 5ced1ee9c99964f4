/*
 * Carries one step of an update session as a value: a variant with a small struct for each kind of
 * event, built through the static factories and read by UpdateTracker::apply. Kinds without data
 * are empty structs, so the alternative held is the whole message. The visitor in apply has a
 * handler for each alternative and no catch-all, so a new kind does not compile until it is
 * handled there.
 */
#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace porvalis {

// One thing that happened in an update session, translated from an update-framework callback.
struct UpdateEvent {
    struct Found {
        std::string version;  // the update's display version
        friend bool operator==(const Found&, const Found&) = default;
    };
    // The size that the tracker divides the received bytes by; zero leaves the download without a
    // fraction.
    struct ExpectedLength {
        std::uint64_t bytes;
        friend bool operator==(const ExpectedLength&, const ExpectedLength&) = default;
    };
    // The tracker adds the pieces up, so each must be reported once: 30 and then 20 of 100 bytes
    // make 0.5.
    struct Received {
        std::uint64_t bytes;  // this piece only, not a running total
        friend bool operator==(const Received&, const Received&) = default;
    };
    struct Error {
        // Every URL-loading error arrives as UpdateTracker::networkCode, one that timed out as
        // UpdateTracker::slowCode.
        std::int64_t code;
        std::string message;
        friend bool operator==(const Error&, const Error&) = default;
    };
    struct NotFound {
        friend bool operator==(const NotFound&, const NotFound&) = default;
    };
    struct DownloadStarted {
        friend bool operator==(const DownloadStarted&, const DownloadStarted&) = default;
    };
    struct Extracting {
        friend bool operator==(const Extracting&, const Extracting&) = default;
    };
    struct Installing {
        friend bool operator==(const Installing&, const Installing&) = default;
    };
    struct Installed {
        friend bool operator==(const Installed&, const Installed&) = default;
    };
    // Ends an install session, while a check session ignores it.
    struct Dismissed {
        friend bool operator==(const Dismissed&, const Dismissed&) = default;
    };
    // Ends both kinds of session: an install as failed, a check as slow.
    struct TimedOut {
        friend bool operator==(const TimedOut&, const TimedOut&) = default;
    };

    std::variant<Found, ExpectedLength, Received, Error, NotFound, DownloadStarted, Extracting, Installing,
                 Installed, Dismissed, TimedOut>
        value;

    static UpdateEvent found(std::string version) { return {Found{std::move(version)}}; }
    static UpdateEvent expectedLength(std::uint64_t bytes) { return {ExpectedLength{bytes}}; }
    static UpdateEvent received(std::uint64_t bytes) { return {Received{bytes}}; }
    static UpdateEvent error(std::int64_t code, std::string message) {
        return {Error{code, std::move(message)}};
    }
    static UpdateEvent notFound() { return {NotFound{}}; }
    static UpdateEvent downloadStarted() { return {DownloadStarted{}}; }
    static UpdateEvent extracting() { return {Extracting{}}; }
    static UpdateEvent installing() { return {Installing{}}; }
    static UpdateEvent installed() { return {Installed{}}; }
    static UpdateEvent dismissed() { return {Dismissed{}}; }
    static UpdateEvent timedOut() { return {TimedOut{}}; }

    // Equal only when both hold the same alternative with equal fields: received(5) and
    // expectedLength(5) differ.
    friend bool operator==(const UpdateEvent&, const UpdateEvent&) = default;
};

}  // namespace porvalis
