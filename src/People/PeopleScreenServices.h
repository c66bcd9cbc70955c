#pragma once
// What the people screen needs from outside itself, handed to it by the composition root:
// the people store, the shared state, the member-delete password and a person's
// measurement files.
#include "PPGResultInfo.h"

#include <QString>

#include <memory>

namespace tessarin {

class DataContainerSingleton;
class DeletePasswordStore;
class PPGResultManager;
class UserInfo;
class UserManager;

// A person's measurement files.
class PeopleResultStore {
public:
    virtual ~PeopleResultStore() = default;
    // The person's files with `extension`, newest first.
    virtual PPGResultList loadResultList(const UserInfo& user, const QString& extension) = 0;
    // Removes every file of the person, going on past one that fails; false when one stayed.
    virtual bool deleteUserFiles(const UserInfo& user) = 0;
};

// The measurement files of the data folder.
class PPGResultFiles final : public PeopleResultStore {
public:
    PPGResultFiles();
    explicit PPGResultFiles(PPGResultManager& files) : m_files(files) {}

    PPGResultList loadResultList(const UserInfo& user, const QString& extension) override;
    bool deleteUserFiles(const UserInfo& user) override;

private:
    PPGResultManager& m_files;
};

struct PeopleScreenServices {
    UserManager& users;
    DataContainerSingleton& state;
    const DeletePasswordStore& passwords;
    std::shared_ptr<PeopleResultStore> results = std::make_shared<PPGResultFiles>();
};

} // namespace tessarin
