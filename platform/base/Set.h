#pragma once

#include <cstdint>
#include <initializer_list>

// A set of values of a small enumeration (at most 64 members), written as
// `TFontStyles{fsBold, fsItalic}` and tested with Contains.
template <typename Enum>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<Enum> members)
    {
        for (Enum m : members) FBits |= Bit(m);
    }

    constexpr bool Contains(Enum m) const { return (FBits & Bit(m)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet& Include(Enum m)
    {
        FBits |= Bit(m);
        return *this;
    }
    constexpr TSet& Exclude(Enum m)
    {
        FBits &= ~Bit(m);
        return *this;
    }
    constexpr std::uint64_t Bits() const { return FBits; }
    static constexpr TSet FromBits(std::uint64_t bits)
    {
        TSet s;
        s.FBits = bits;
        return s;
    }

    constexpr TSet operator|(TSet o) const { return FromBits(FBits | o.FBits); }
    constexpr TSet operator&(TSet o) const { return FromBits(FBits & o.FBits); }
    constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    static constexpr std::uint64_t Bit(Enum m) { return std::uint64_t{1} << static_cast<unsigned>(m); }
    std::uint64_t FBits = 0;
};

// Includes `member` in `set` for one scope and puts the set back as it was
// however the scope ends, also when the code inside throws.
template <typename Enum>
class TSetMemberScope {
public:
    TSetMemberScope(TSet<Enum>& set, Enum member) : FSet(set), FMember(member), FWasMember(set.Contains(member))
    {
        FSet.Include(member);
    }
    ~TSetMemberScope()
    {
        if (!FWasMember) FSet.Exclude(FMember);
    }
    TSetMemberScope(const TSetMemberScope&) = delete;
    TSetMemberScope& operator=(const TSetMemberScope&) = delete;

private:
    TSet<Enum>& FSet;
    Enum FMember;
    bool FWasMember;
};
