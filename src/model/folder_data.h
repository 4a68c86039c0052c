#pragma once

#include "model/kv_date_time.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CKVArchive;

// One registered folder with its clean options, comment and clean history.
// The five texts share one heap block, so a list of a million folders stays small.
class CFolderData
{
public:
    CFolderData();
    // A new record whose added date is the given "now" (reading a list takes "now" once).
    explicit CFolderData(const CKVDateTime& dtNow);
    CFolderData(CFolderData&&) noexcept = default;
    CFolderData& operator=(CFolderData&&) noexcept = default;
    CFolderData(const CFolderData& other);
    CFolderData& operator=(const CFolderData& other);

    std::string_view GetPath() const { return Text(tPath); }
    std::string_view GetComment() const { return Text(tComment); }
    std::string_view GetLastResult() const { return Text(tLastResult); }
    std::string_view GetExcludeList() const { return Text(tExcludeList); }
    std::string_view GetIncludeList() const { return Text(tIncludeList); }

    // Each setter stores its argument and stamps the change time, even when nothing differs.
    void SetPath(std::string_view s);
    void SetComment(std::string_view s);
    void SetLastResult(std::string_view s);
    void SetExcludeList(std::string_view s);
    void SetIncludeList(std::string_view s);
    void SetLastClean(const CKVDateTime& dt);
    // The six option flags and both lists of another record, stamped with the given change
    // time: one record's options written into many at once.
    void CopyCleanOptions(const CFolderData& from, const CKVDateTime& dtChanged);

    // 2: include options set (they win); 1: exclude options set; 0: none.
    int32_t GetCleanMode() const;

    void Store(CKVArchive& ar) const;
    // False when the data ended before the record was complete.
    bool Load(CKVArchive& ar);

    CKVDateTime m_dtLastClean;
    // Clean options; 0 is off, anything else on. Option dialogs write them directly
    // and stamp m_dtChanged themselves.
    int32_t m_bExcludeProgram = 0;
    int32_t m_bExcludeLibrary = 0;
    int32_t m_bExcludeCustom = 0;
    int32_t m_bIncludeOnly = 0;
    int32_t m_bExcludeNoExt = 0;
    int32_t m_bIncludeNoExt = 0;
    CKVDateTime m_dtAdded;
    CKVDateTime m_dtChanged;

private:
    enum TextId { tPath, tComment, tLastResult, tExcludeList, tIncludeList, tCount };
    std::string_view Text(TextId id) const;
    void SetText(TextId id, std::string_view s);
    void SetTexts(const std::string_view (&texts)[tCount]);

    // The five texts in one block (layout in folder_data.cpp).
    std::unique_ptr<char[]> m_pTexts;
};
