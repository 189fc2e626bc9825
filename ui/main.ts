import { installHostDropLayer } from './main/drop';
import { renderStartView } from './main/start';

installHostDropLayer();
renderStartView(document.getElementById('app')!);
