import QtQuick
import Ostrivane.Settings

// A placeholder block with a light stripe sliding across it every 1.4 s (still under reduced motion).
Rectangle {
    id: block
    radius: 0.5 * Theme.rootPixelSize
    color: Theme.surfaceRaised
    clip: true

    Rectangle {
        id: stripe
        width: block.width * 0.6
        height: block.height
        x: -width
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 0.5; color: Theme.dark ? "#14ffffff" : "#66ffffff" }
            GradientStop { position: 1.0; color: "transparent" }
        }

        NumberAnimation on x {
            from: -stripe.width
            to: block.width
            duration: 1400
            loops: Animation.Infinite
            running: !Theme.reduceMotion && block.visible
        }
    }
}
