// The item's side of the panel's StatusNotifierWatcher: registers the item
// when a watcher appears, again when it restarts or drops the item, and
// tells whether a host shows it.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>

class QDBusServiceWatcher;

namespace pirkamero::linux {

class WatcherClient : public QObject {
  Q_OBJECT

 public:
  // `service` is the item's own bus name, `path` its object's.
  WatcherClient(QString service, QString path, QDBusConnection bus, QObject* parent = nullptr);
  ~WatcherClient() override;

  // Follows the watcher, and registers with one that runs now, waiting for
  // its answer, so the caller knows at once.
  void Start();
  // Follows it no more. Quiet: whoever stops it knows the item is gone.
  void Stop();
  bool Running() const { return state_ != State::Off; }
  // Registered with a watcher that has a host: the icon is on a panel.
  bool Shown() const;
  // A watcher with a host runs, whether or not it shows the item just now
  // (it may have dropped it, and the item is registering again).
  bool PanelRuns() const;

 signals:
  void ShownChanged(bool shown);

 private slots:
  void HostsChanged();
  void ItemUnregistered(const QString& item);

 private:
  // Where the item stands with the watcher. Each state is one of the ways
  // "registered", "a panel runs" and "shown" go together.
  enum class State {
    Off,           // not following the watcher
    Unregistered,  // no watcher has the item: none runs, one is being asked, or a try waits
    Dropped,       // dropped by a watcher whose panel runs; registering again
    Moving,        // a new watcher came while the item was shown: registering with it
    Registered,    // the watcher has the item; no host, or not asked yet
    Rejoined,      // registered again after a drop where a panel runs; host not asked yet
    Moved,         // registered with the new watcher, shown still; host not asked yet
    Shown,         // registered with a watcher that has a host
  };
  static bool IsRegistered(State state);
  static bool HasPanel(State state);
  static bool IsShown(State state);
  // Goes to `next`, telling when that shows or hides the item.
  void Become(State next);

  void WatcherOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
  void RegisterWithWatcher(bool wait);
  void Registered();
  void CheckListed();
  void OnDropped();
  bool IsThisItem(const QString& item) const;
  void AskForHost(bool wait);
  void HostAnswered(bool host);

  QString service_;
  QString path_;
  QDBusConnection bus_;
  QDBusServiceWatcher* watcher_ = nullptr;
  State state_ = State::Off;
  // A watcher may take the item and drop it again, or never list it (GNOME
  // Shell's AppIndicator extension does both when its proxy fails at the
  // shell's start): a while after each registration the watcher's list is
  // read, and a dropped item registers again, each time after twice the
  // last wait, up to a minute.
  QTimer listCheck_;
  QTimer retry_;
  int retryMs_;
};

}  // namespace pirkamero::linux
