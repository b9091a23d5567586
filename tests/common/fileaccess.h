// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file's ACL and extended attributes, set and read back through the libraries, for tests of
// what a replaced file keeps.

#include <optional>
#include <string>

#include <sys/acl.h>
#include <sys/xattr.h>

namespace zyklotag::test {

// Sets an ACL given in its short text form ("u::rw,u:nobody:rw,g::r,m::rw,o::-"); false where
// the file system takes none (errno tells).
inline bool setAcl(const std::string& path, const char* text, acl_type_t type = ACL_TYPE_ACCESS)
{
    acl_t acl = ::acl_from_text(text);
    if (!acl)
        return false;
    const bool set = ::acl_set_file(path.c_str(), type, acl) == 0;
    ::acl_free(acl);
    return set;
}

// The access ACL in its long text form, one entry a line; nothing if it cannot be read.
inline std::optional<std::string> aclText(const std::string& path)
{
    acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (!acl)
        return std::nullopt;
    char* text = ::acl_to_text(acl, nullptr);
    ::acl_free(acl);
    if (!text)
        return std::nullopt;
    std::string result = text;
    ::acl_free(text);
    return result;
}

// An extended attribute's value; nothing if the file has none of that name.
inline std::optional<std::string> attribute(const std::string& path, const char* name)
{
    char value[256];
    const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
    if (size < 0)
        return std::nullopt;
    return std::string(value, std::size_t(size));
}

} // namespace zyklotag::test
