#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KiteAudio {

class KAStreamDecoder;

// Plays one long file through an OpenAL source of its own, decoding it a piece at a time as the
// queue drains: update() is called once a frame from the main loop and reads at most one piece
// (about a quarter of a second of sound). Stop keeps the position, as pause does.
class KAStreamPlayer {
public:
    class Listener {
    public:
        virtual void streamPlayerDidFinishPlaying(KAStreamPlayer* player) = 0;

    protected:
        ~Listener() = default;
    };

    // Null, with a log line, when the file cannot be read or there is no OpenAL context.
    static std::unique_ptr<KAStreamPlayer> open(const std::string& path);
    ~KAStreamPlayer();
    KAStreamPlayer(const KAStreamPlayer&) = delete;
    KAStreamPlayer& operator=(const KAStreamPlayer&) = delete;

    void setListener(Listener* listener) { m_listener = listener; }
    bool play();
    void pause();
    void stop();
    bool isPlaying() const { return m_playing; }
    double currentTime() const;
    void setCurrentTime(double seconds);
    double duration() const;
    float volume() const { return m_volume; }
    void setVolume(float volume);
    // -1 loops endlessly, 0 plays once, n plays n more times.
    int numberOfLoops() const { return m_loops; }
    void setNumberOfLoops(int loops);

    void update();
    // Pieces waiting in the OpenAL queue.
    int queuedPieces() const { return m_queued; }

private:
    static constexpr int kBufferCount = 4;

    KAStreamPlayer() = default;
    bool queueOnePiece();
    void clearQueue();
    void applyGain();

    std::unique_ptr<KAStreamDecoder> m_decoder;
    unsigned m_source = 0;
    unsigned m_buffers[kBufferCount] = {};
    std::vector<int16_t> m_pcm;
    long m_pieceFrames = 0;
    int m_format = 0;

    // Queued pieces, oldest first: buffer name, first frame and frame count.
    struct Piece {
        unsigned buffer;
        int64_t start;
        long frames;
    };
    Piece m_queue[kBufferCount] = {};
    int m_queued = 0;
    unsigned m_free[kBufferCount] = {};
    int m_freeCount = 0;

    int64_t m_decodePos = 0;
    bool m_decoderDone = false;
    int m_loops = 0;
    int m_loopsLeft = 0;
    bool m_playing = false;
    float m_volume = 1.0f;
    float m_listenerGain = -1.0f;
    Listener* m_listener = nullptr;
};

} // namespace KiteAudio
