/*
 * Passes PeopleResultStore's two calls to a PPGResultManager; the default constructor binds the
 * application-wide shared one.
 */
#include "PeopleScreenServices.h"

#include "PPGResultManager.h"

namespace tessarin {

PPGResultFiles::PPGResultFiles() : m_files(PPGResultManager::shared()) {}

PPGResultList PPGResultFiles::loadResultList(const UserInfo& user, const QString& extension)
{
    return m_files.loadResultList(user, extension);
}

bool PPGResultFiles::deleteUserFiles(const UserInfo& user)
{
    return m_files.deleteUserFiles(user);
}

} // namespace tessarin
