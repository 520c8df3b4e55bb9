# The sim benchmark scene (bench/scenes/SimScene.h) written for the peer engine, so both engines
# run the same work: a capsule runner under gravity weaving down a lane through N trigger spheres
# placed by the shared placement stream (the minimal standard generator, seed 12345).
#
#   godot3-server --path DIR --audio-driver Dummy --fixed-fps 60 -s sim.gd \
#       --enemies N [--frames 600] [--runs 5] [--label peer]
#
# Prints, like `bladeway bench sim`:
#   <label> N=<N> frames=<F> per_frame_us=<x> p50_us=<x> p99_us=<x> max_us=<x> hits=<h>
# A step's time is the interval between the starts of two consecutive physics iterations: one whole
# main-loop iteration of the engine (queries flushed, area signals sent, the runner's move, the
# physics step, the idle frame; the server build renders nothing). The first two steps of each run
# are not timed. Each run ends with one more step, not timed, with the runner standing still: the
# engine tests a new pair of bounds in the step after the one that made it, so an enemy first touched
# in the last step would report its enter only then (ours reports it in the step itself). There is no cpu_us: the engine has no clock of a thread's CPU time (the kernel's
# per-thread run time in /proc lags by up to a scheduler tick, too coarse for a run of a few ms).
extends SceneTree

const RUNNER = preload("res://runner.gd")
const SPEED = 10.0
const RADIUS = 0.4
const CYLINDER = 1.0
const SKIN = 0.02
const ENEMY_RADIUS = 0.5
const ENEMY_HEIGHT = 0.9
const LANE_WIDTH = 8.0
const FIRST_ENEMY = 2.0
const UNTIMED = 2
const MODULUS = 2147483647

var enemies = 200
var frames = 600
var runs = 5
var label = "peer"

var run = 0
var step = 0
var hits = 0
var scene = null
var runner = null
var last_us = 0
var run_total_us = 0.0
var all_steps = []
var means = []
var run_hits = 0


func _init():
	var args = OS.get_cmdline_args()
	var i = 0
	while i < args.size():
		var a = args[i]
		if i + 1 < args.size():
			if a == "--enemies":
				enemies = int(args[i + 1])
			elif a == "--frames":
				frames = int(args[i + 1])
			elif a == "--runs":
				runs = int(args[i + 1])
			elif a == "--label":
				label = args[i + 1]
		i += 1
	if enemies < 0 or frames < UNTIMED + 1 or runs < 1:
		printerr("sim.gd: --enemies must be >= 0, --frames > 2 and --runs >= 1")
		quit()
		return
	build()


func course_length():
	return SPEED * frames / 60.0


func build():
	var length = course_length()
	scene = Spatial.new()
	# The floor: one static box under the whole course.
	var floor_body = StaticBody.new()
	var floor_shape = CollisionShape.new()
	var box = BoxShape.new()
	box.extents = Vector3(10.0, 0.5, (length + 20.0) / 2.0)
	floor_shape.shape = box
	floor_body.add_child(floor_shape)
	floor_body.translation = Vector3(0.0, -0.5, length / 2.0)
	scene.add_child(floor_body)
	# The enemies: trigger spheres placed by the shared stream, each counting the bodies entering.
	var sphere = SphereShape.new()
	sphere.radius = ENEMY_RADIUS
	var s = 12345
	for i in range(enemies):
		s = (s * 48271) % MODULUS
		var ux = float(s) / float(MODULUS)
		s = (s * 48271) % MODULUS
		var uz = float(s) / float(MODULUS)
		var area = Area.new()
		area.monitorable = false
		var shape = CollisionShape.new()
		shape.shape = sphere
		area.add_child(shape)
		area.translation = Vector3(-LANE_WIDTH / 2.0 + LANE_WIDTH * ux, ENEMY_HEIGHT,
				FIRST_ENEMY + (length - FIRST_ENEMY) * uz)
		area.connect("body_entered", self, "_on_enemy_entered")
		scene.add_child(area)
	# The runner: a standing capsule (the shape's axis is Z, turned to Y), feet at the origin.
	runner = KinematicBody.new()
	runner.set_script(RUNNER)
	runner.frames = frames
	var runner_shape = CollisionShape.new()
	var capsule = CapsuleShape.new()
	capsule.radius = RADIUS
	capsule.height = CYLINDER
	runner_shape.shape = capsule
	runner_shape.rotation_degrees = Vector3(90.0, 0.0, 0.0)
	runner_shape.translation = Vector3(0.0, RADIUS + CYLINDER / 2.0, 0.0)
	runner.add_child(runner_shape)
	runner.translation = Vector3(0.0, SKIN, 0.0)
	scene.add_child(runner)
	get_root().add_child(scene)
	hits = 0
	run_total_us = 0.0


func _on_enemy_entered(_body):
	hits += 1


# One physics iteration: the time since the last one closes the previous step.
func _iteration(_delta):
	var now = OS.get_ticks_usec()
	if step > UNTIMED and step <= frames:
		var us = float(now - last_us)
		run_total_us += us
		all_steps.append(us)
	if step == frames + 1:
		finish_run()
		if run >= runs:
			return false
		# This iteration is the first step of the next run: its runner moves in it.
	last_us = now
	step += 1
	return false


func finish_run():
	if runner.step != frames + 1:
		printerr("sim.gd: %d physics steps in %d iterations; each iteration must run one (--fixed-fps 60, physics_fps 60)" % [runner.step, frames + 1])
	var timed = frames - UNTIMED
	means.append(run_total_us / timed)
	run_hits = hits
	scene.free()
	scene = null
	runner = null
	run += 1
	if run < runs:
		build()
		step = 0
	else:
		report()
		quit()


func median(values):
	var v = values.duplicate()
	v.sort()
	var n = v.size()
	if n == 0:
		return 0.0
	if n % 2 == 1:
		return v[n / 2]
	return (v[n / 2 - 1] + v[n / 2]) / 2.0


func percentile(sorted_values, p):
	var n = sorted_values.size()
	if n == 0:
		return 0.0
	var i = int(min(n - 1, int(p * (n - 1) + 0.5)))
	return sorted_values[i]


func report():
	all_steps.sort()
	print("%s N=%d frames=%d per_frame_us=%.2f p50_us=%.2f p99_us=%.2f max_us=%.2f hits=%d" % [
			label, enemies, frames, median(means), percentile(all_steps, 0.5), percentile(all_steps, 0.99),
			all_steps[all_steps.size() - 1], run_hits])
