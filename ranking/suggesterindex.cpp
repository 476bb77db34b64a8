/*
 * Builds the suggester once, either on its own thread from start() or on the caller's thread in
 * suggester(), keeps the pointer, and posts ready() through the event loop.
 */
#include "suggesterindex.h"

#include "suggester.h"

namespace jsic {

SuggesterIndex::SuggesterIndex(Make make, QObject *parent) : QObject(parent), m_make(std::move(make)) {}

SuggesterIndex::~SuggesterIndex()
{
    // Waiting keeps the build thread from using this object after it is destroyed.
    if (m_building.valid())
        m_building.wait();
}

void SuggesterIndex::start()
{
    if (m_building.valid() || m_suggester)
        return;
    m_building = std::async(std::launch::async, [this] {
        const Suggester *built = &m_make();
        m_ready = true;
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT ready(); }, Qt::QueuedConnection);
        return built;
    });
}

const Suggester &SuggesterIndex::suggester()
{
    if (!m_suggester) {
        if (m_building.valid()) {
            // get() blocks until the build ends and leaves the future invalid, so m_suggester is
            // what stops a later start().
            m_suggester = m_building.get();
        } else {
            m_suggester = &m_make();
            m_ready = true;
            QMetaObject::invokeMethod(
                this, [this] { Q_EMIT ready(); }, Qt::QueuedConnection);
        }
    }
    return *m_suggester;
}

} // namespace jsic
