// A writer process killed at random moments while it saves, again and again: the file on
// disk always reads back as one whole record, never older than one read before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

#include "persistence/SaveFile.h"

namespace ash::test {
namespace {

/// Record k: k craft items, each at level k, and sceneIndex k; big enough that a write
/// takes a while.
SavingData RecordNumber(int k) {
    SavingData d;
    d.sceneIndex = k;
    for (int i = 0; i < 200 + k % 50; ++i) {
        auto c = std::make_shared<CraftItemData>();
        c->level = k;
        c->id = "item" + std::to_string(i);
        c->collectedList->push_back({ResourceType::food, static_cast<float>(k)});
        d.craftItemsList->push_back(c);
    }
    return d;
}

/// -1 when the record is not one RecordNumber wrote whole.
int NumberOf(const SavingData& d) {
    const int k = d.sceneIndex;
    if (d.craftItemsList->size() != static_cast<size_t>(200 + k % 50)) return -1;
    for (const auto& c : *d.craftItemsList)
        if (c->level != k || c->collectedList->size() != 1 || c->collectedList->at(0).count != static_cast<float>(k))
            return -1;
    return k;
}

TEST(KillDuringSave, TheFileIsAlwaysThePreviousOrTheNewRecord) {
    const auto dir = std::filesystem::temp_directory_path() / ("ashgrove-kill-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        SaveFile f(dir.string());
        ASSERT_TRUE(f.Write(RecordNumber(0)));
    }
    // the kill lands anywhere within a few writes' time: how long a write takes here is
    // measured first, so a slow or loaded machine still sees writes complete between kills
    std::chrono::microseconds oneWrite{0};
    {
        const auto scratch = dir / "timing";
        std::filesystem::create_directories(scratch);
        SaveFile f(scratch.string());
        for (int i = 0; i < 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            ASSERT_TRUE(f.Write(RecordNumber(1)));
            oneWrite = std::max(oneWrite, std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::steady_clock::now() - start));
        }
        std::filesystem::remove_all(scratch);
    }
    std::mt19937 rng(20260101);
    // microseconds before the kill: up to four writes' time, plus the fork
    std::uniform_int_distribution<long> wait(0, std::max<long>(3000, 4 * oneWrite.count() + 2000));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int last = 0, rounds = 0, advanced = 0;
    for (; rounds < 300 && std::chrono::steady_clock::now() < deadline; ++rounds) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // the writer: every later record, as fast as it can
            SaveFile f(dir.string());
            for (int k = last + 1;; ++k) f.Write(RecordNumber(k));
        }
        ::usleep(static_cast<useconds_t>(wait(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        SaveFile f(dir.string());
        SaveFile::ReadResult r = f.Read();
        ASSERT_EQ(r.status, SaveFile::ReadStatus::Loaded) << "round " << rounds << ": " << r.error;
        const int k = NumberOf(*r.data);
        ASSERT_GE(k, last) << "round " << rounds << ": the file went back or was mixed";
        if (k > last) ++advanced;
        last = k;
    }
    EXPECT_GE(rounds, 100);
    EXPECT_GT(advanced, 0);  // the writer did get saves through
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ash::test
