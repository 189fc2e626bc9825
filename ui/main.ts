import { installHostDropLayer } from './kit/drop';
import { startPage } from './main/startup';
import './project';
import { provideImageIntake } from './pages/intake';

installHostDropLayer();
provideImageIntake();
void startPage(document.getElementById('app')!);
