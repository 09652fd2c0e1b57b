#pragma once

// Sets a flag for one scope and clears it however the scope is left.
class TFlagScope {
public:
    explicit TFlagScope(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TFlagScope() { FFlag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
};

// Raises a nesting counter for one scope and lowers it however the scope is
// left.
class TCountScope {
public:
    explicit TCountScope(int& counter) : FCounter(counter) { ++FCounter; }
    ~TCountScope() { --FCounter; }
    TCountScope(const TCountScope&) = delete;
    TCountScope& operator=(const TCountScope&) = delete;

private:
    int& FCounter;
};
