#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>

// Text of `bytes` or a little more for a megabyte-long backend value: `start`, then words of
// pseudo-random letters. Unlike a repeated word it does not shrink to a sliver when the
// answer is compressed (Qt refuses to inflate answers that grow by too large a ratio).
inline std::string longText(std::size_t bytes, const std::string &start = std::string())
{
    std::string text = start;
    text.reserve(bytes + 16);
    std::uint32_t state = 2463534242U;
    while (text.size() < bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        text += (state % 7 == 0) ? ' ' : char('a' + state % 26);
    }
    return text;
}

// Waits up to `ms` for `done` in a running event loop. A wait in short sleeps (QTRY_*,
// qWaitFor) lets the reply's buffer fill between them, so megabytes of answer would crawl in.
inline bool waitWithoutSleeping(const std::function<bool()> &done, int ms)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    poll.start(100);
    loop.exec();
    return done();
}
