#pragma once
// The only errors the game's own logic raises: a progression formula that cannot be evaluated.
// They reach the caller unchanged; the scene setup is expected never to trigger them.
#include <stdexcept>
#include <string>

namespace mf {

class EquationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A growth rule outside the three the formula knows.
class EquationTypeNotFoundError : public EquationError {
public:
    explicit EquationTypeNotFoundError(const std::string& ruleName)
        : EquationError("EquationType not found! " + ruleName) {}
};

// The formula was told to follow a shared curve that is not there.
class MissingMasterCurveError : public EquationError {
public:
    static constexpr const char* kNoMasterEquation = "OverrideMasterCurve is false but no masterCurve is given!";
    static constexpr const char* kNoMasterInScene =
        "OverrideMasterCurve is false but the scene has no IncrementalMaster!";

    explicit MissingMasterCurveError(const char* message = kNoMasterEquation) : EquationError(message) {}
};

}  // namespace mf
