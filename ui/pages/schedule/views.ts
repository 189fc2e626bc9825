// The production-schedule chart as the window takes it.
import { bindGantt, renderGantt, renderGanttPrint } from './gantt';

export function scheduleChartView() {
  return { render: renderGantt, bind: bindGantt, renderPrint: renderGanttPrint };
}
