// The sound player against a real PulseAudio server: a private server with a null sink, started
// by the test, shows every stream the player opens as a sink input (pactl). The player runs in a
// process of its own (SoundPlayerDriver), so that each test chooses its audio server.

#include "PlatformTestSupport.h"
#include "platform/multimedia/SoundEffectPlayer.h"

#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A mono 16-bit WAVE file with a tone of `seconds` at `rate` samples per second.
void WriteWave(const QString &path, int rate, double seconds)
{
    // Truncated to whole samples: 22050 Hz for the default 20 s gives 441000 samples, or 882000
    // data bytes.
    const int samples = int(rate * seconds);
    QByteArray data;
    data.reserve(samples * 2);
    for (int i = 0; i < samples; ++i) {
        // A 440 Hz sine at amplitude 8000, well inside qint16, stored low byte first as PCM WAVE
        // needs.
        const auto value = qint16(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
        data.append(char(value & 0xff)).append(char((value >> 8) & 0xff));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: "WAVE" (4 bytes), the fmt chunk with its
    // header (8+16), and the data chunk header (8), so 36 plus the samples.
    out << quint32(36 + data.size());
    out.writeRawData("WAVEfmt ", 8);
    // The fmt chunk: size 16, format 1 (PCM), 1 channel, the sample rate, byte rate rate*2 and
    // block align 2 for mono 16-bit, and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(data.size());
    out.writeRawData(data.constData(), int(data.size()));
}

// A PulseAudio server of the test's own, with a null sink, on a socket in `folder`.
class PulseServer {
public:
    // HOME and the XDG folders point at the test's folder, and DISPLAY and the D-Bus address are
    // removed, so the server uses no user setup. -n skips the default script, so the only modules
    // are the null sink and a socket in the folder; --exit-idle-time=-1 keeps the server alive
    // while no stream plays.
    explicit PulseServer(const QString &folder) : m_socket(folder + QStringLiteral("/pulse-native"))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), folder);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_server.setProcessEnvironment(environment);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"),
                        QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=strandline_test"),
                        QStringLiteral("-L"),
                        QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + m_socket});
    }
    // Asks the server to end, kills it if it is still running after 10 s, then waits so the
    // process is reaped.
    ~PulseServer()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(10000))
            m_server.kill();
        m_server.waitForFinished();
    }

    QString Address() const { return QStringLiteral("unix:") + m_socket; }
    // The server opens its socket some time after it starts; this polls `pactl info` for up to 20
    // s until it succeeds.
    bool Ready() { return WaitFor([&] { return Pactl({QStringLiteral("info")}).has_value(); }, 20000); }
    // The sample rates of the streams playing now, one per sink input.
    std::vector<int> SinkInputRates()
    {
        std::vector<int> rates;
        // A failed pactl counts as no streams. A field such as "22050Hz" loses its last two
        // characters and becomes 22050.
        const auto listing = Pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
        for (const QString &line : listing.value_or(QString()).split(u'\n', Qt::SkipEmptyParts)) {
            // "index  sink  client  driver  s16le 1ch 22050Hz"
            for (const QString &field : line.split(QRegularExpression(QStringLiteral("\\s+")))) {
                if (field.endsWith(QLatin1String("Hz")))
                    rates.push_back(field.chopped(2).toInt());
            }
        }
        return rates;
    }

private:
    // PULSE_SERVER points pactl at this server. Returns nullopt if pactl does not finish within
    // waitForFinished's default, crashes, or exits nonzero.
    std::optional<QString> Pactl(const QStringList &arguments)
    {
        QProcess pactl;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), Address());
        pactl.setProcessEnvironment(environment);
        pactl.start(QStringLiteral("pactl"), arguments);
        if (!pactl.waitForFinished() || pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(pactl.readAllStandardOutput());
    }

    QString m_socket;
    QProcess m_server;
};

// The player in a process of its own, on the audio server `pulseServer`.
class PlayerProcess {
public:
    explicit PlayerProcess(const QString &pulseServer)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The driver opens its streams on the server named here, which is why each test can pick
        // its own.
        environment.insert(QStringLiteral("PULSE_SERVER"), pulseServer);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(SOUND_PLAYER_DRIVER), {});
    }
    ~PlayerProcess()
    {
        // Still running only when a test stopped before End; kill it so the destructor does not
        // hang.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Sends `command` and waits for the player to have returned from it; false if it hangs.
    bool Command(const QString &command)
    {
        m_process.write((command + u'\n').toUtf8());
        // Lines other than "done" are read and dropped while the wait goes on; if the driver ends
        // instead, the wait stops and the Running check makes the result false.
        return WaitFor([&] {
            if (!m_process.canReadLine())
                return m_process.state() == QProcess::NotRunning;
            return m_process.readLine().trimmed() == "done";
        }) && m_process.state() == QProcess::Running;
    }
    // Closes its input: the player stops and the process ends. False if it hangs or fails.
    bool End()
    {
        // Closing standard input is the driver's signal to stop; success also requires a normal
        // exit with code 0.
        m_process.closeWriteChannel();
        return WaitFor([&] { return m_process.state() == QProcess::NotRunning; })
               && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
};

class SoundEffectPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // Defaults to 20 s so the stream is still playing while the server's sink inputs are checked.
    QString Wave(const QString &name, int rate, double seconds = 20)
    {
        const QString path = folder.filePath(name);
        WriteWave(path, rate, seconds);
        return path;
    }

    // Also serves as the server's home and runtime folder, so socket and configuration go away
    // with the test.
    QTemporaryDir folder;
};

// The two files differ only in sample rate, so the rate of the single sink input shows which one
// plays. Seeing exactly {16000} after the second play shows the first stream was closed, not left
// alongside.
TEST_F(SoundEffectPlayerTest, PlaysAWaveFileAndANewSoundStopsTheLast)
{
    PulseServer server(folder.path());
    ASSERT_TRUE(server.Ready());
    const QString first = Wave(QStringLiteral("first.wav"), 22050);
    const QString second = Wave(QStringLiteral("second.wav"), 16000);
    PlayerProcess player(server.Address());

    ASSERT_TRUE(player.Command(QStringLiteral("play ") + first));
    EXPECT_TRUE(WaitFor([&] { return server.SinkInputRates() == std::vector<int>{22050}; }))
        << ::testing::PrintToString(server.SinkInputRates());
    ASSERT_TRUE(player.Command(QStringLiteral("play ") + second));
    EXPECT_TRUE(WaitFor([&] { return server.SinkInputRates() == std::vector<int>{16000}; }))
        << ::testing::PrintToString(server.SinkInputRates());
    ASSERT_TRUE(player.Command(QStringLiteral("stop")));
    EXPECT_TRUE(WaitFor([&] { return server.SinkInputRates().empty(); }))
        << ::testing::PrintToString(server.SinkInputRates());
    EXPECT_TRUE(player.End());
}

TEST_F(SoundEffectPlayerTest, StandardPlaysTheNotificationResource)
{
    PulseServer server(folder.path());
    ASSERT_TRUE(server.Ready());
    // 11025 Hz sets this sound apart from the other tests' sounds; it is bundled under the alias
    // NotifySND in a binary resource file built with rcc.
    Wave(QStringLiteral("notify.wav"), 11025);
    QFile qrc(folder.filePath(QStringLiteral("data.qrc")));
    ASSERT_TRUE(qrc.open(QIODevice::WriteOnly));
    qrc.write("<RCC><qresource prefix=\"/\"><file alias=\"NotifySND\">notify.wav</file></qresource></RCC>");
    qrc.close();
    const QString rccFile = folder.filePath(QStringLiteral("Data.rcc"));
    // QProcess::execute returns rcc's exit code, so 0 means Data.rcc was written.
    ASSERT_EQ(QProcess::execute(QStringLiteral(RCC_PROGRAM),
                                {QStringLiteral("-binary"), qrc.fileName(), QStringLiteral("-o"), rccFile}),
              0);
    PlayerProcess player(server.Address());

    ASSERT_TRUE(player.Command(QStringLiteral("resource ") + rccFile));
    ASSERT_TRUE(player.Command(QStringLiteral("play Standard")));
    // The test expects "Standard", once the resource file is registered, to play the NotifySND
    // sound.
    EXPECT_TRUE(WaitFor([&] { return server.SinkInputRates() == std::vector<int>{11025}; }))
        << ::testing::PrintToString(server.SinkInputRates());
    EXPECT_TRUE(player.End());
}

TEST_F(SoundEffectPlayerTest, WithoutAnAudioServerPlayReturnsAndTheProgramEnds)
{
    const QString sound = Wave(QStringLiteral("sound.wav"), 22050, 2);
    // Points at a socket path where nothing listens. Every command must still answer "done", and
    // the process must end with code 0.
    PlayerProcess player(QStringLiteral("unix:") + folder.filePath(QStringLiteral("no-server")));

    EXPECT_TRUE(player.Command(QStringLiteral("play ") + sound));
    EXPECT_TRUE(player.Command(QStringLiteral("play ") + sound));
    EXPECT_TRUE(player.Command(QStringLiteral("stop")));
    EXPECT_TRUE(player.Command(QStringLiteral("play ") + sound));
    EXPECT_TRUE(player.End());
}

TEST_F(SoundEffectPlayerTest, SoundSettingNamesTheFileToPlay)
{
    // 0.1 s at 8000 Hz is 800 samples; SoundPath only needs the file to exist.
    const QString sound = Wave(QStringLiteral("sound.wav"), 8000, 0.1);
    struct Case {
        QString setting;
        QString path;
    };
    // Only an existing file yields its own path. "Standard" without a registered resource, a
    // missing file, a folder and an empty setting all yield an empty string.
    const std::vector<Case> cases = {
        {QStringLiteral("Standard"), QString()}, // no resource file registered
        {sound, sound},
        {folder.filePath(QStringLiteral("missing.wav")), QString()},
        {folder.path(), QString()},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SoundEffectPlayer::SoundPath(c.setting), c.path) << c.setting.toStdString();
}

} // namespace
