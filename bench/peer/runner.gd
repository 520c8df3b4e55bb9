# The sim scene's runner on the peer engine: a capsule mover under gravity (see sim.gd), moved once
# per physics step from its own physics hook, as the engine's mover is.
extends KinematicBody

const SPEED = 10.0
const WEAVE_SPEED = 3.0
const WEAVE_RATE = 1.3
const GRAVITY = -9.8

var frames = 600  # set by sim.gd
var step = 0
var vertical = 0.0


func _physics_process(delta):
	step += 1
	if step > frames:
		return  # the run's last step, after its frames: standing still
	vertical += GRAVITY * delta
	var t = (step - 1) * delta
	move_and_slide(Vector3(WEAVE_SPEED * cos(WEAVE_RATE * t), vertical, SPEED), Vector3.UP)
	if is_on_floor() and vertical < 0.0:
		vertical = 0.0
