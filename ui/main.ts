import { installHostDropLayer } from './main/drop';
import { startPage } from './main/startup';

installHostDropLayer();
void startPage(document.getElementById('app')!);
