#pragma once

#include "game/Replay.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tw
{

class InteractiveElement;
class Level;
class Tutorials;

// Records the player's input into a replay, or plays one back, counting fixed steps from the
// level's first frame (OnLevelInit).
//
// Recording watches the element controller once per frame: a change of a button's pressed state
// is a press or release, a change of an element's colour outside a level reset is a toggle. Each
// is stamped with the number of fixed steps run so far, and playback applies it at the start of
// the frame whose next fixed step is the one after that count, so the physics sees the same input
// in the same steps. The tutorial a recorded run showed is stored with it, and so are taps on a
// tutorial message; playback holds the tutorial progress at what the recording met (no tutorial
// when it showed none) and in memory only, so a replay waits in a tutorial exactly when its
// recording did and leaves the player's own progress alone. When the level ends the result is stored with the
// recording (and the file written), and a played-back run is compared with the result it recorded.
class ReplaySystem : public WorldSystem
{
public:
    enum class Mode
    {
        Record,
        Play,
    };

    ReplaySystem(Mode mode, std::filesystem::path file, Replay replay = {});
    ~ReplaySystem() override;

    void BeginFrame(World& world) override;
    void LateFrame(World& world) override;

    // The level has ended (success, or a failure: no continue is taken in a replay).
    bool Finished() const { return m_finished; }
    // For playback: whether the run ended as recorded (meaningful once Finished()).
    bool MatchedRecording() const { return m_matched; }
    const Replay& GetReplay() const { return m_replay; }
    // Writes what was recorded so far (recording mode). False with a logged error on failure.
    bool Write();

    // Path of names from the root ("Contraption/Flipper") that identifies an element in a replay.
    static std::string ElementPath(const InteractiveElement& element);

private:
    void HandleLevelInit(Level& level);
    void HandleLevelEnd(Level& level, bool success);
    int StepsSinceStart(const World& world) const;
    void SnapshotColours();
    // The HUD's tutorial layer, found once it exists; null before.
    Tutorials* FindTutorials();
    void HoldTutorialProgress();
    void RecordTutorial();

    Mode m_mode;
    std::filesystem::path m_file;
    Replay m_replay;
    size_t m_nextEvent = 0;
    int m_startStep = -1;
    bool m_finished = false;
    bool m_matched = false;
    bool m_pressed[2] = {false, false};
    std::vector<std::pair<std::string, int>> m_colours;
    Ref<Tutorials> m_tutorials;
    bool m_tutorialsSearched = false;
    bool m_tutorialHeld = false;
    int m_taps = 0;
    ScopedConnection m_init;
    ScopedConnection m_reset;
    ScopedConnection m_success;
    ScopedConnection m_fail;
};

} // namespace tw
