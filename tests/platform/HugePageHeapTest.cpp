// The programs start once more with the heap on huge pages, and only once; a setting of the
// user's own is kept. Run through a probe that starts as the programs do.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <optional>

namespace {

bool kernelOffersHugePages()
{
    QFile mode(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return mode.open(QIODevice::ReadOnly) && !mode.readAll().contains("[never]");
}

// The tunables the probe ran with, started with the given ones (none: unset).
QString runWith(const std::optional<QString> &tunables)
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GLIBC_TUNABLES"));
    if (tunables)
        env.insert(QStringLiteral("GLIBC_TUNABLES"), *tunables);
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(HUGE_PAGE_HEAP_PROBE), {});
    if (!probe.waitForFinished(30000))
        return QStringLiteral("(no answer)");
    return QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed();
}

TEST(HugePageHeap, StartsOnceMoreWithTheTunableAddedAndKeepsTheUsersOwn)
{
    if (!kernelOffersHugePages())
        GTEST_SKIP() << "transparent huge pages are off on this machine";
    const struct {
        std::optional<QString> given;
        const char *runsWith;
    } cases[] = {
        {std::nullopt, "glibc.malloc.hugetlb=1"},
        {QString(), "glibc.malloc.hugetlb=1"},
        {QStringLiteral("glibc.malloc.mxfast=0"), "glibc.malloc.mxfast=0:glibc.malloc.hugetlb=1"},
        {QStringLiteral("glibc.malloc.hugetlb=0"), "glibc.malloc.hugetlb=0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(runWith(c.given), QString::fromLatin1(c.runsWith)) << c.given.value_or(QStringLiteral("(unset)")).toStdString();
}

} // namespace
