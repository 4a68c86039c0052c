#pragma once

#include <QTemporaryDir>
#include <string>
#include <vector>

// A temporary folder filled from a list of relative paths: a path ending in "/" is a
// folder, any other a file (of the given size, default 0). Removed with its content.
class CTempTree
{
public:
    struct Item
    {
        std::string path;
        qint64 size = 0;
    };
    explicit CTempTree(const std::vector<Item>& items = {});
    ~CTempTree();

    // The root, ending without "/".
    std::string Root() const;
    std::string Path(const std::string& rel) const;
    void Add(const Item& item) const;
    bool Exists(const std::string& rel) const;

private:
    QTemporaryDir m_dir;
};
