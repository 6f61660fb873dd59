#include "platform/RegistryKey.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// The registry's default value has no name; in the INI file it needs one that the program's
// own value names never take.
const QString DefaultValueName = QStringLiteral("@Default");

// Group and value names go through QSettings, which treats "/" (and "\" in INI files) as the
// group separator. Escaping "%", "/" and "\" keeps every name one level deep and lets it come
// back unchanged; an empty name (which QSettings cannot hold) becomes a lone "%".
QString escapeName(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("%");
    QString escaped;
    escaped.reserve(name.size());
    for (const QChar ch : name) {
        if (ch == u'%')
            escaped += QStringLiteral("%25");
        else if (ch == u'/')
            escaped += QStringLiteral("%2F");
        else if (ch == u'\\')
            escaped += QStringLiteral("%5C");
        else
            escaped += ch;
    }
    return escaped;
}

QString unescapeName(const QString &escaped)
{
    if (escaped == QStringLiteral("%"))
        return QString();
    QString name;
    name.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const QStringView code = QStringView(escaped).mid(i, 3);
        if (code == u"%25") {
            name += u'%';
        } else if (code.compare(u"%2F", Qt::CaseInsensitive) == 0) {
            name += u'/';
        } else if (code.compare(u"%5C", Qt::CaseInsensitive) == 0) {
            name += u'\\';
        } else {
            name += escaped.at(i);
            continue;
        }
        i += 2;
    }
    return name;
}

// The escaped name `escaped` names `name` without regard to case.
bool sameName(const QString &escaped, const QString &name)
{
    return unescapeName(escaped).compare(name, Qt::CaseInsensitive) == 0;
}

QString childPath(const QString &group, const QString &escapedChild)
{
    return group.isEmpty() ? escapedChild : group + u'/' + escapedChild;
}

// Runs `body` with the store's current group set to `group`, restoring it afterwards.
template <typename Body>
auto inGroup(QSettings &store, const QString &group, Body body)
{
    if (!group.isEmpty())
        store.beginGroup(group);
    auto result = body();
    if (!group.isEmpty())
        store.endGroup();
    return result;
}

// QSettings guards each write with "<file>.lock". A writer killed after creating that file but
// before writing its process id into it leaves a lock that QSettings takes for a live one
// for half a minute, blocking every save meanwhile. A lock file without an owner's identity
// can only be such a leftover: remove it.
void removeAbandonedLock(const QString &filePath)
{
    QLockFile lock(filePath + QStringLiteral(".lock"));
    if (lock.tryLock(0)) {
        lock.unlock();
        return;
    }
    qint64 pid = 0;
    QString hostName;
    QString appName;
    if (lock.error() == QLockFile::LockFailedError && !lock.getLockInfo(&pid, &hostName, &appName))
        lock.removeStaleLockFile();
}

} // namespace

QString RegistryKey::SettingsKeyPath()
{
    return QStringLiteral("Software\\Oberlinn\\Strandline\\2.0");
}

QString RegistryKey::FileForKey(const QString &keyPath)
{
    QStringList parts = keyPath.split(u'\\', Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first().compare(QStringLiteral("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    for (QString &part : parts)
        part = escapeName(part);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
        + parts.join(u'/') + QStringLiteral(".ini");
}

RegistryKey::RegistryKey(std::shared_ptr<QSettings> store, QStringList groups, bool writable)
    : m_store(std::move(store)), m_groups(std::move(groups)), m_writable(writable)
{
}

std::optional<RegistryKey> RegistryKey::OpenForReading(const QString &filePath)
{
    if (!QFileInfo(filePath).isFile())
        return std::nullopt;
    auto store = std::make_shared<QSettings>(filePath, QSettings::IniFormat);
    if (store->status() == QSettings::AccessError)
        return std::nullopt;
    return RegistryKey(std::move(store), {QString()}, false);
}

std::optional<RegistryKey> RegistryKey::OpenForWriting(const QString &filePath)
{
    auto store = std::make_shared<QSettings>(filePath, QSettings::IniFormat);
    // Never fall back to writing the file in place: a crash then could leave half a file.
    store->setAtomicSyncRequired(true);
    if (!store->isWritable())
        return std::nullopt;
    removeAbandonedLock(filePath);
    return RegistryKey(std::move(store), {QString()}, true);
}

// The escaped names of the groups directly below each of m_groups, in their order. Listing them
// costs a pass over every value below the key: a read-only key, through which nothing changes
// them, lists them once, so that reading every subkey of a long list stays linear.
const std::vector<QStringList> &RegistryKey::childrenOfGroups() const
{
    if (m_writable || !m_children) {
        std::vector<QStringList> children;
        for (const QString &group : m_groups)
            children.push_back(inGroup(*m_store, group, [this] { return m_store->childGroups(); }));
        m_children = std::move(children);
    }
    return *m_children;
}

// The stored groups of subkey `name`: those spelled exactly first, then (IgnoreCase) the others.
QStringList RegistryKey::childGroups(const QString &name, NameMatch match) const
{
    const QString escaped = escapeName(name);
    QStringList exact;
    QStringList otherSpellings;
    const std::vector<QStringList> &children = childrenOfGroups();
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        const QString &group = m_groups[qsizetype(i)];
        for (const QString &child : children[i]) {
            if (child == escaped)
                exact << childPath(group, child);
            else if (match == NameMatch::IgnoreCase && sameName(child, name))
                otherSpellings << childPath(group, child);
        }
    }
    return exact + otherSpellings;
}

// Moves every value below group `from` to group `to`, where `to` has none of that name yet.
void RegistryKey::moveGroup(const QString &from, const QString &to) const
{
    const QStringList keys = inGroup(*m_store, from, [this] { return m_store->allKeys(); });
    for (const QString &key : keys) {
        const QString target = to + u'/' + key;
        if (!m_store->contains(target))
            m_store->setValue(target, m_store->value(from + u'/' + key));
    }
    m_store->remove(from);
}

std::optional<RegistryKey> RegistryKey::OpenSubKey(const QString &name, NameMatch match) const
{
    if (!m_writable) {
        QStringList groups = childGroups(name, match);
        if (groups.isEmpty())
            return std::nullopt;
        return RegistryKey(m_store, std::move(groups), false);
    }
    // A written key takes the given spelling; what stood under another one moves there. Found
    // exactly, the key is its group in that spelling whatever else is stored: nothing moves.
    const QString spelled = childPath(m_groups.first(), escapeName(name));
    if (match == NameMatch::IgnoreCase) {
        for (const QString &group : childGroups(name, match)) {
            if (group != spelled)
                moveGroup(group, spelled);
        }
    }
    return RegistryKey(m_store, {spelled}, true);
}

QStringList RegistryKey::SubKeyNames() const
{
    QStringList names;
    for (const QStringList &children : childrenOfGroups()) {
        for (const QString &child : children) {
            const QString name = unescapeName(child);
            if (!names.contains(name))
                names << name;
        }
    }
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

bool RegistryKey::HasSubKey(const QString &name) const
{
    return !childGroups(name, NameMatch::IgnoreCase).isEmpty();
}

bool RegistryKey::DeleteSubKeyTree(const QString &name) const
{
    if (!m_writable)
        return false;
    for (const QString &group : childGroups(name, NameMatch::IgnoreCase))
        m_store->remove(group);
    return true;
}

// The path in the store of value `name`: in its exact spelling first, else in any other.
std::optional<QString> RegistryKey::storedValue(const QString &name) const
{
    const QString escaped = escapeName(name);
    for (const QString &group : m_groups) {
        if (m_store->contains(childPath(group, escaped)))
            return childPath(group, escaped);
    }
    for (const QString &group : m_groups) {
        const QStringList keys = inGroup(*m_store, group, [this] { return m_store->childKeys(); });
        for (const QString &key : keys) {
            if (sameName(key, name))
                return childPath(group, key);
        }
    }
    return std::nullopt;
}

std::optional<QString> RegistryKey::ReadString(const QString &name) const
{
    const std::optional<QString> path = storedValue(name);
    if (!path)
        return std::nullopt;
    const QVariant value = m_store->value(*path);
    // Values of another kind (lists, byte arrays, variants written by hand) count as absent.
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

bool RegistryKey::WriteString(const QString &name, const QString &value) const
{
    if (!m_writable)
        return false;
    const QString &group = m_groups.first();
    const QString escaped = escapeName(name);
    // A value under another spelling is replaced, not joined by a second one.
    const QStringList keys = inGroup(*m_store, group, [this] { return m_store->childKeys(); });
    for (const QString &key : keys) {
        if (key != escaped && sameName(key, name))
            m_store->remove(childPath(group, key));
    }
    m_store->setValue(childPath(group, escaped), value);
    return true;
}

std::optional<QByteArray> RegistryKey::ReadDefaultBinary() const
{
    const std::optional<QString> path = storedValue(DefaultValueName);
    const QVariant value = path ? m_store->value(*path) : QVariant();
    if (value.metaType().id() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

bool RegistryKey::WriteDefaultBinary(const QByteArray &data) const
{
    if (!m_writable)
        return false;
    m_store->setValue(childPath(m_groups.first(), escapeName(DefaultValueName)), data);
    return true;
}

bool RegistryKey::Flush() const
{
    m_store->sync();
    return m_store->status() != QSettings::AccessError;
}

QString RegistryKey::WriteError(const QString &filePath)
{
    // The steps of a save: the folder made, the lock and the new file created beside the old
    // one, the old one replaced (which needs it to be a file that can be written).
    const QFileInfo file(filePath);
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(file.absolutePath()).toStdString(), error);
    if (error)
        return QStringLiteral("%1: %2").arg(file.absolutePath(), QString::fromLocal8Bit(error.message()));
    QTemporaryFile created(file.absoluteFilePath());
    if (!created.open())
        return QStringLiteral("%1: %2").arg(file.absolutePath(), created.errorString());
    if (file.exists()) {
        QFile old(file.absoluteFilePath());
        if (!old.open(QIODevice::ReadWrite))
            return QStringLiteral("%1: %2").arg(file.absoluteFilePath(), old.errorString());
    }
    return QCoreApplication::translate("RegistryKey", "%1: Die Datei konnte nicht geschrieben werden.")
        .arg(file.absoluteFilePath());
}
