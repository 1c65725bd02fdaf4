#pragma once
// The parts of a workbook around its sheets: the relationships that name the
// parts, the sheet list of the workbook part, and the shared strings.
#include "office/LeituraPartes.h"
#include "office/TextosPlanilha.h"

#include <QString>
#include <string>
#include <vector>

namespace tavrin::office::detalhe {

struct Relacao {
    std::string id, alvo, tipo; // alvo: the part's name in the archive
};
// The relationships of `parte` (its _rels part; "" for the package's own),
// in the order written.
std::vector<Relacao> lerRelacoes(zip_t* z, const std::string& parte, Leitura& l);

struct FolhaDeclarada {
    QString nome;
    std::string rid;
};
// The sheets the workbook part names, in order.
std::vector<FolhaDeclarada> lerFolhasDeclaradas(zip_t* z, const std::string& parte, Leitura& l);

// The shared strings of `parte`, added to `textos` in order.
void lerTextosCompartilhados(zip_t* z, const std::string& parte, Leitura& l, Textos& textos);

} // namespace tavrin::office::detalhe
