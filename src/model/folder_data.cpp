/*
 * Keeps a folder record's five texts in one heap block: a varint length for each, then their bytes
 * back to back, and no block when all are empty. Text decodes the lengths on every call and
 * returns a view into the block, so a rebuild through SetTexts leaves earlier views dangling;
 * callers therefore copy or gather every text before it replaces the block. Store and Load must
 * keep one field order.
 */
#include "model/folder_data.h"

#include "model/kv_archive.h"

#include <cstring>

CFolderData::CFolderData() : CFolderData(CKVDateTime::Now()) {}

CFolderData::CFolderData(const CKVDateTime& dtNow) : m_dtAdded(dtNow)
{
    SetText(tComment, "No comment");
    m_dtChanged = CKVDateTime(); // a new record has no change time
}

CFolderData::CFolderData(const CFolderData& other)
    : m_dtLastClean(other.m_dtLastClean), m_bExcludeProgram(other.m_bExcludeProgram),
      m_bExcludeLibrary(other.m_bExcludeLibrary), m_bExcludeCustom(other.m_bExcludeCustom),
      m_bIncludeOnly(other.m_bIncludeOnly), m_bExcludeNoExt(other.m_bExcludeNoExt),
      m_bIncludeNoExt(other.m_bIncludeNoExt), m_dtAdded(other.m_dtAdded),
      m_dtChanged(other.m_dtChanged)
{
    // The views point into other's block, which outlives the call; SetTexts copies them into this
    // record's own block.
    const std::string_view texts[tCount] = {other.Text(tPath), other.Text(tComment),
                                            other.Text(tLastResult), other.Text(tExcludeList),
                                            other.Text(tIncludeList)};
    SetTexts(texts);
}

CFolderData& CFolderData::operator=(const CFolderData& other)
{
    if (this != &other)
        *this = CFolderData(other);
    return *this;
}

// The block starts with the five lengths as base-128 varints (one byte each below 128),
// then the texts' bytes one after the other.
namespace
{
// Seven bits per byte, low bits first, with a clear top bit ending the number: 300 is stored as
// 0xAC 0x02.
size_t ReadVarint(const unsigned char*& p)
{
    size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char b = *p++;
        n |= size_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return n;
    }
}

char* WriteVarint(char* p, size_t n)
{
    for (; n >= 0x80; n >>= 7)
        *p++ = char(0x80 | (n & 0x7F));
    *p++ = char(n);
    return p;
}

size_t VarintSize(size_t n)
{
    // Counts the bytes WriteVarint writes, so SetTexts sizes the block exactly: 127 takes 1 byte,
    // 128 takes 2.
    size_t k = 1;
    for (; n >= 0x80; n >>= 7)
        ++k;
    return k;
}
}

std::string_view CFolderData::Text(TextId id) const
{
    if (!m_pTexts)
        return {};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(m_pTexts.get());
    // All five lengths are read, then the wanted text starts after the lengths of those before it:
    // a path "/tmp" and comment "x" start the block 04 01 00 00 00, so the comment sits at 5 + 4.
    size_t lens[tCount];
    for (auto& n : lens)
        n = ReadVarint(p);
    const char* text = reinterpret_cast<const char*>(p);
    for (int i = 0; i < id; ++i)
        text += lens[i];
    return {text, lens[id]};
}

void CFolderData::SetTexts(const std::string_view (&texts)[tCount])
{
    size_t total = 0;
    bool bAllEmpty = true;
    for (const auto& t : texts) {
        total += VarintSize(t.size()) + t.size();
        bAllEmpty = bAllEmpty && t.empty();
    }
    if (bAllEmpty) {
        m_pTexts.reset();
        return;
    }
    auto block = std::make_unique_for_overwrite<char[]>(total);
    char* p = block.get();
    for (const auto& t : texts)
        p = WriteVarint(p, t.size());
    for (const auto& t : texts) {
        // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
        if (!t.empty())
            std::memcpy(p, t.data(), t.size());
        p += t.size();
    }
    m_pTexts = std::move(block);
}

void CFolderData::SetText(TextId id, std::string_view s)
{
    // Copy first: s may point into the block being replaced.
    const std::string value(s);
    std::string_view texts[tCount];
    for (int i = 0; i < tCount; ++i)
        texts[i] = Text(TextId(i));
    // The other views still point into the old block, which stays alive until SetTexts has copied
    // everything into the new one.
    texts[id] = value;
    SetTexts(texts);
}

// The public setters stamp the change time; SetText and SetTexts leave it alone.
void CFolderData::SetPath(std::string_view s) { SetText(tPath, s); m_dtChanged = CKVDateTime::Now(); }
void CFolderData::SetComment(std::string_view s) { SetText(tComment, s); m_dtChanged = CKVDateTime::Now(); }
void CFolderData::SetLastResult(std::string_view s) { SetText(tLastResult, s); m_dtChanged = CKVDateTime::Now(); }
void CFolderData::SetExcludeList(std::string_view s) { SetText(tExcludeList, s); m_dtChanged = CKVDateTime::Now(); }
void CFolderData::SetIncludeList(std::string_view s) { SetText(tIncludeList, s); m_dtChanged = CKVDateTime::Now(); }

void CFolderData::SetLastClean(const CKVDateTime& dt)
{
    m_dtLastClean = dt;
    m_dtChanged = CKVDateTime::Now();
}

void CFolderData::CopyCleanOptions(const CFolderData& from, const CKVDateTime& dtChanged)
{
    m_bExcludeProgram = from.m_bExcludeProgram;
    m_bExcludeLibrary = from.m_bExcludeLibrary;
    m_bExcludeNoExt = from.m_bExcludeNoExt;
    m_bExcludeCustom = from.m_bExcludeCustom;
    m_bIncludeNoExt = from.m_bIncludeNoExt;
    m_bIncludeOnly = from.m_bIncludeOnly;
    // One new block for both lists (the texts are copied before the old block goes).
    const std::string_view texts[tCount] = {Text(tPath), Text(tComment), Text(tLastResult),
                                            from.Text(tExcludeList), from.Text(tIncludeList)};
    SetTexts(texts);
    m_dtChanged = dtChanged;
}

int32_t CFolderData::GetCleanMode() const
{
    // Include options win: with both include and exclude options set, the record is cleaned in
    // mode 2.
    if (m_bIncludeOnly || m_bIncludeNoExt)
        return 2;
    if (m_bExcludeProgram || m_bExcludeLibrary || m_bExcludeCustom || m_bExcludeNoExt)
        return 1;
    return 0;
}

void CFolderData::Store(CKVArchive& ar) const
{
    // A reserved leading zero, which Load reads and does not check.
    ar.WriteInt32(0);
    ar.WriteText(GetPath());
    ar.WriteDateTime(m_dtLastClean);
    ar.WriteText(GetComment());
    ar.WriteText(GetLastResult());
    ar.WriteText(GetExcludeList());
    ar.WriteInt32(m_bExcludeProgram);
    ar.WriteInt32(m_bExcludeLibrary);
    ar.WriteInt32(m_bExcludeCustom);
    ar.WriteInt32(m_bIncludeOnly);
    ar.WriteText(GetIncludeList());
    ar.WriteInt32(m_bExcludeNoExt);
    ar.WriteInt32(m_bIncludeNoExt);
    ar.WriteDateTime(m_dtAdded);
    ar.WriteDateTime(m_dtChanged);
}

bool CFolderData::Load(CKVArchive& ar)
{
    // Reused across records: reading a large list allocates only the records' own blocks.
    thread_local std::string path, comment, result, excl, incl;
    int32_t reserved = 0;
    // Reading stops at the first failure; flags and dates read before it are already changed,
    // while the texts are replaced only on success.
    const bool ok = ar.ReadInt32(reserved) && ar.ReadText(path) && ar.ReadDateTime(m_dtLastClean)
        && ar.ReadText(comment) && ar.ReadText(result) && ar.ReadText(excl)
        && ar.ReadInt32(m_bExcludeProgram) && ar.ReadInt32(m_bExcludeLibrary)
        && ar.ReadInt32(m_bExcludeCustom) && ar.ReadInt32(m_bIncludeOnly) && ar.ReadText(incl)
        && ar.ReadInt32(m_bExcludeNoExt) && ar.ReadInt32(m_bIncludeNoExt)
        && ar.ReadDateTime(m_dtAdded) && ar.ReadDateTime(m_dtChanged);
    if (!ok)
        return false;
    // SetTexts copies these views out of the thread_local strings before the next Load overwrites
    // them.
    const std::string_view texts[tCount] = {path, comment, result, excl, incl};
    SetTexts(texts);
    return true;
}
