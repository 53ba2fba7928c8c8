/*
 * Keeps at most m_capacity rows by key; inserting a new key into a full cache, or making room that
 * would overflow, clears every row first.
 */
#include "RowCache.h"

namespace store {

const RowCache::Row* RowCache::find(const QString& key) const
{
    const auto it = m_rows.constFind(key);
    return it == m_rows.cend() ? nullptr : &*it;
}

void RowCache::insert(const QString& key, Row row)
{
    if (isFull() && !m_rows.contains(key))
        m_rows.clear();
    m_rows.insert(key, std::move(row));
}

void RowCache::makeRoom(int count)
{
    if (m_rows.size() + count > m_capacity)
        m_rows.clear();
}

void RowCache::remove(const QString& key)
{
    m_rows.remove(key);
}

} // namespace store
