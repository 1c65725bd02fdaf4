#pragma once
// Hands the monthly "Atualizar" run to the execution screen's update tab.
namespace tavrin {

void registrarAtualizacaoMensal();

} // namespace tavrin
