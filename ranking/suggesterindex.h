#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <future>

namespace jsic {

class Suggester;

// Owns the building of a suggester's index, which takes a moment (under a second for the
// built-in content): start() builds it on a thread of its own, ready() says when it is done, so
// that a window can say it is getting ready instead of freezing on the first query.
class SuggesterIndex final : public QObject
{
    Q_OBJECT

public:
    using Make = std::function<const Suggester &()>;

    // `make` builds (or finds) the suggester; it is called once, on the thread start() makes or,
    // where the suggester is asked for before start(), on the caller's.
    explicit SuggesterIndex(Make make, QObject *parent = nullptr);
    // Waits for a build under way.
    ~SuggesterIndex() override;

    // Starts building, once; later calls do nothing.
    void start();
    bool isReady() const { return m_ready; }
    // The suggester, waiting for the build where it is under way (or building it here where it was
    // never started). Call it on the thread that owns this object.
    const Suggester &suggester();

Q_SIGNALS:
    // Emitted on the owner's thread once the suggester is ready.
    void ready();

private:
    Make m_make;
    std::future<const Suggester *> m_building;
    const Suggester *m_suggester = nullptr;
    std::atomic<bool> m_ready = false;
};

} // namespace jsic
