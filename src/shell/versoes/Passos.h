#pragma once
// The schema-upgrade steps, grouped by the versions they write. Each group
// adds its steps to the registry; PassosVersao() (shell/Sessao.h) holds them.
#include "shell/Sessao.h"
#include "shell/versoes/Atualizador.h"

#include <QString>
#include <vector>

namespace tavrin::versoes {

void registrarPassos01a10(std::map<int, PassoVersao>& passos);
void registrarPassos11a15(std::map<int, PassoVersao>& passos);
void registrarPassos16a33(std::map<int, PassoVersao>& passos);
void registrarPassos34a59(std::map<int, PassoVersao>& passos);
void registrarPassos60a74(std::map<int, PassoVersao>& passos);
void registrarPassos75(std::map<int, PassoVersao>& passos);
void registrarPassos76(std::map<int, PassoVersao>& passos);
void registrarPassos77(std::map<int, PassoVersao>& passos);
void registrarPassos78(std::map<int, PassoVersao>& passos);
void registrarPassos79(std::map<int, PassoVersao>& passos);
void registrarPassos80(std::map<int, PassoVersao>& passos);
void registrarPassos81(std::map<int, PassoVersao>& passos);
void registrarPassos82(std::map<int, PassoVersao>& passos);
void registrarPassos83(std::map<int, PassoVersao>& passos);
void registrarPassos84(std::map<int, PassoVersao>& passos);
void registrarPassos85(std::map<int, PassoVersao>& passos);
void registrarPassos86(std::map<int, PassoVersao>& passos);
void registrarPassos87(std::map<int, PassoVersao>& passos);
void registrarPassos88(std::map<int, PassoVersao>& passos);
void registrarPassos89(std::map<int, PassoVersao>& passos);
void registrarPassos90(std::map<int, PassoVersao>& passos);
void registrarPassos91(std::map<int, PassoVersao>& passos);
void registrarPassos92(std::map<int, PassoVersao>& passos);
void registrarPassos93(std::map<int, PassoVersao>& passos);
void registrarPassos94(std::map<int, PassoVersao>& passos);
void registrarPassos95(std::map<int, PassoVersao>& passos);
void registrarPassos96(std::map<int, PassoVersao>& passos);
void registrarPassos97(std::map<int, PassoVersao>& passos);
void registrarPassos98(std::map<int, PassoVersao>& passos);
void registrarPassos99(std::map<int, PassoVersao>& passos);
void registrarPassos100(std::map<int, PassoVersao>& passos);
void registrarPassos101(std::map<int, PassoVersao>& passos);
void registrarPassos102(std::map<int, PassoVersao>& passos);
void registrarPassos103(std::map<int, PassoVersao>& passos);
void registrarPassos104(std::map<int, PassoVersao>& passos);
void registrarPassos105(std::map<int, PassoVersao>& passos);

// Shown by the step to version 94, followed by one line per commitment.
inline const QString kMsgEmpenhosSemObraOuBem = QStringLiteral(
    "Empenhos deste exercício cuja obra ou bem não está cadastrado (nada foi alterado; até que sejam cadastrados, "
    "as liquidações deles são lançadas em Obras em Andamento ou em Bens a Classificar):");
// "Empenho <número>: <o que falta>" of each commitment of the year whose work
// or asset is not registered, by number.
QStringList empenhosSemObraOuBem(db::Database& banco, db::Transaction* t = nullptr);

// Shown by the step to version 98, followed by one line per commitment.
inline const QString kMsgEmpenhosSemDivida = QStringLiteral(
    "Empenhos deste exercício lançados contra uma Dívida Consolidada que não está cadastrada (nada foi alterado; "
    "informe a dívida de cada um antes de gerar os Lançamentos Contábeis, que não lançam uma amortização sem ela):");
// "Empenho <número> (elemento <EE>): <o que falta>" of each commitment of the
// year whose element the journal books against a consolidated debt (core/
// RegistroDoElemento.h) and whose debt is not registered, by number.
QStringList empenhosSemDivida(db::Database& banco, db::Transaction* t = nullptr);

// Shown by the step to version 99, followed by one line per opening row it
// removed.
inline const QString kMsgAberturasRestosRemovidas = QStringLiteral(
    "Lançamentos de abertura de contas de Restos a Pagar excluídos: o passivo dos Restos a Pagar é aberto pela "
    "inscrição dos Restos a Pagar cadastrados e estava lançado duas vezes. Gere os Lançamentos Contábeis novamente:");

// The foreign key from TBRECEITA.CODIGOSTN to the STN revenue table (TBRECEITA_STNTCE).
inline const QString kChaveReceitaStn =
    QStringLiteral("FOREIGN KEY (CODIGOSTN) REFERENCES TBRECEITA_STNTCE (CODIGO) ON UPDATE CASCADE");

// One rename of an account in the accounting-event rules.
struct RenomeacaoConta {
    const char* coluna; // CONTA_DEB or CONTA_CRED
    const char* de;
    const char* para;
};

// Reload of the chart of accounts (TBCONTABIL_PCASP) from a reference
// script, with the foreign keys that point at it taken off and put back.
struct RecargaPlano {
    QString arquivo;
    bool comDivida = false; // TBDIVIDACONSOLIDADA points at the chart
    bool comJuros = false;  // TBJUROS_DIVIDA points at the chart
    bool tolerante = false; // the first reload: nothing but the script may stop it
    std::vector<RenomeacaoConta> renomeacoes;
};
void recarregarPlano(Atualizador& a, const RecargaPlano& r);

// The rename list applied after the 2020 chart reloads.
const std::vector<RenomeacaoConta>& renomeacoes2020();

// Inserts one accounting-event rule (OPERADOR 'IMPO', PADRAO 'S').
struct RegraEvento {
    int codigo;
    int evento;
    const char* debito;
    const char* credito;
    const char* referencia;
    const char* datacad; // yyyy-MM-dd
};
void inserirRegra(Atualizador& a, db::Transaction& t, const RegraEvento& r);

// Ends a step at version `versao` with the standard accounting-event rules
// of the shipped file (TBEVENTO_CONTABIL_PADRAO.sql) the year lacks. A year
// keeps every rule it has, shipped or the user's: a rule is added only when
// the year has none of its event, reference and two accounts. It takes the
// code the file gives it or, when the year already uses that code, a code
// above every code of the year and of the file. A rule naming an account the
// year's chart lacks (a chart of another edition put in by the user) is left
// out: the chart's key would refuse it and keep the year from opening.
void concluirComRegrasPadrao(Atualizador& a, int versao);
// The same with the rules given, for a step that needs no file.
void concluirComRegras(Atualizador& a, int versao, const std::vector<RegraEvento>& regras);

// Inserts one fonte (DATACAD yyyy-MM-dd).
struct FonteNova {
    const char* codigo;
    const char* descr;
    const char* datacad;
    const char* operador;
    const char* ativa;
    int versao;
};
void inserirFonte(Atualizador& a, db::Transaction& t, const FonteNova& f);

} // namespace tavrin::versoes
