#include "platform/HugePageAllocator.h"
#include "platform/HugePageBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool kernelOffersHugePages()
{
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    return std::getline(mode, line) && line.find("[never]") == std::string::npos;
}

// The THPeligible line of the mapping that holds address, from /proc/self/smaps.
std::string hugePageEligibility(const void *address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.rfind("THPeligible:", 0) == 0)
            return line;
    }
    return {};
}

// A block is aligned to a huge page, zero-filled, whole, and a mapping the kernel may back
// with huge pages.
TEST(HugePageBlock, BlocksAreAlignedZeroedAndOfferedHugePages)
{
    constexpr std::size_t bytes = 3 * HugePageBlock::kHugePage + 100;
    auto *block = static_cast<unsigned char *>(HugePageBlock::Map(bytes));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % HugePageBlock::kHugePage, 0u);
    EXPECT_EQ(std::accumulate(block, block + bytes, 0u), 0u);
    for (std::size_t i = 0; i < bytes; i += 4096)
        block[i] = 1;
    block[bytes - 1] = 1;
    if (kernelOffersHugePages()) {
        EXPECT_EQ(hugePageEligibility(block).back(), '1') << hugePageEligibility(block);
    }
    HugePageBlock::Unmap(block, bytes);
}

// Small tables stay on the heap; large ones move to huge-page blocks as they grow, and keep
// their contents.
TEST(HugePageAllocator, VectorsKeepTheirContentsAcrossTheHugePageLimit)
{
    std::vector<std::uint64_t, HugePageAllocator<std::uint64_t>> numbers;
    for (std::uint64_t i = 0; i < 600000; ++i)
        numbers.push_back(i * 7);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(numbers.data()) % HugePageBlock::kHugePage, 0u);
    for (std::uint64_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], i * 7);
}

} // namespace
