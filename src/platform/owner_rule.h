#pragma once

#include <string>
#include <sys/types.h>

// What the program reads and then acts on (an event's list, the settings, the data folder
// and what it holds) must be the running user's or root's and nobody else's to replace, as
// careful daemons treat their configuration: it is owned by the running user or root, is
// not writable by group or others, and every folder above it is owned by the running user
// or root and writable by nobody else, unless that folder is sticky and the entry below it
// is the running user's or root's (the kernel then lets no other user rename or remove it).
// The program runs as root from timers, so another user's folder on the way must never be
// a way to make it act elsewhere.
struct COwnerFault
{
    enum Kind {
        none,
        notOwned,       // the file or folder itself is another user's
        writable,       // the file or folder itself may be written by group or others
        folderNotOwned, // a folder above it is another user's
        folderWritable, // a folder above it may be written by group or others
        notChecked,     // it could not be looked at (m_nError)
    };
    Kind m_nKind = none;
    std::string m_strPath; // the file or folder at fault
    uid_t m_uid = 0;       // its owner
    int m_nError = 0;
    explicit operator bool() const { return m_nKind != none; }
    // The English cause, for the run log and standard error ("... is owned by user 1000").
    std::string Text() const;
};

// Checks the file open at nFileFd that lies in the open folder nDirFd under strName, and
// every folder above it up to "/".
COwnerFault CheckOwnerRule(int nDirFd, const std::string& strName, int nFileFd);
// Checks the file at the path (resolved under the link-owner rule of OpenFolder) and every
// folder above it; nothing at the path is no fault.
COwnerFault CheckFileOwnerRule(const std::string& strPath);
// Checks the folder open at nFolderFd and every folder above it.
COwnerFault CheckFolderOwnerRule(int nFolderFd);
// Checks the data folder (made when missing) and every folder above it.
COwnerFault CheckDataFolderOwnerRule();
