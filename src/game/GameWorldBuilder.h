#pragma once

#include "platform/input/GestureDispatcher.h"

#include <functional>
#include <memory>

namespace tw
{

class AudioService;
class AudioSystem;
class InputSystem;
class PhysicsSystem;
class TweenSystem;
class UISystem;
class World;

// The systems a game world runs, as GameWorldBuilder made them. The owner decides when they go;
// destroying this destroys the world's objects first (while the systems they unregister from
// exist), then the systems in the reverse of their order, each leaving the world.
struct GameSystems
{
    GameSystems();
    GameSystems(GameSystems&&) noexcept;
    // Assigning over live systems would skip the ordered teardown; Reset first, then build anew.
    GameSystems& operator=(GameSystems&&) = delete;
    ~GameSystems();
    // Destroys the world's objects and then the systems, as the destructor does, and leaves this
    // empty.
    void Reset();

    World* world = nullptr;
    std::unique_ptr<TweenSystem> tweens;
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<GestureDispatcher> gestures;
    std::unique_ptr<PhysicsSystem> physics;
    std::unique_ptr<UISystem> ui;
    std::unique_ptr<AudioSystem> audio;
};

// Builds the systems of a game world in one place, for the application, every game test fixture
// and the tools, so that all of them run the same world:
//   1. physics-step tweens (they move their bodies before the physics step);
//   2. input, installed as the current input; the touch-gesture dispatcher, installed as the
//      current one;
//   3. physics, with the project's collision matrix (an element's click box is for the touch ray
//      only and touches nothing);
//   4. the UI, which takes a frame's pointer presses at its start, before the level's elements;
//   5. audio: the game-wide sound groups from the assets, the music playlist and the player's
//      stored volumes, on a silent backend when headless (or the service given).
// A new system joins here, at its place in that order, as one more member of GameSystems.
class GameWorldBuilder
{
public:
    explicit GameWorldBuilder(World& world);
    ~GameWorldBuilder();

    // Headless worlds never touch a sound device.
    GameWorldBuilder& Headless(bool headless);
    // Plays through this service, as it is, instead of the game's own (tests give one that
    // records what is played and already has every group).
    GameWorldBuilder& Audio(std::unique_ptr<AudioService> service);

    // Called once input exists, before physics: for a system of the caller's own that must come
    // right after input (the app's UI script runner).
    GameWorldBuilder& AfterInput(std::function<void(World&, InputSystem&)> hook);

    GameSystems Build();

private:
    static void AddMusicAndVolumes(AudioService& audio);

    World& m_world;
    bool m_headless = true;
    std::unique_ptr<AudioService> m_audio;
    std::function<void(World&, InputSystem&)> m_afterInput;
};

} // namespace tw
