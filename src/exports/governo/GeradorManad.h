#pragma once
// The MANAD file of the public body for the social-security audit: one
// exercise year in "|"-separated registers, blocks 0, I and K (the last two
// empty), L (the public-accounting registers) and 9 (the counts). Every
// line is counted by the writer for its register, its block and the file,
// so the closing counts always add up. What the audit program would refuse
// (the unit's CNPJ, a creditor's CPF or CNPJ, a work without a type) is
// looked for first and answered all at once, with no file written.
//
//   GeradorManad g(banco);
//   const ResultadoManad r = g.gerar(opcoes, progresso);   // r.problemas empty: r.arquivo written
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgManadInvalidas = QStringLiteral("Informações Inválidas!");
inline const QString kMsgManadGerado = QStringLiteral("Arquivo gerado com Sucesso.");
inline const QString kMsgManadCpfInvalido = QStringLiteral("Número do CPF Inválido...");
inline const QString kMsgManadNaoGerado = QStringLiteral("O arquivo do MANAD não foi gerado:");
// The purposes of the file, by the form's item.
inline const QStringList kFinalidadesManad = {
    QStringLiteral("Solicitação de Auditor-Fiscal da Sec. Rec. Previ. através de MPF"),
    QStringLiteral("Entrega na Sec. Rec. Prev - Movimento anual de órgão público, conforme intimação."),
    QStringLiteral("Dados Internos UF")};

struct OpcoesManad {
    QString anoExercicio; // "AAAA"
    QString undGestora;
    QString unidade;      // the work unit's name, for the refusal when the managing unit is not registered
    QString cnpjEntidade; // L400; the unit's CNPJ when empty
    QString versaoReceita = QStringLiteral("2");
    QString pasta;
    QString nome, cargo, cpf, telefone, email; // the person responsible (0100)
    QString codigoSecretaria;                  // five digits (L200)
    int finalidade = 0;                        // item of kFinalidadesManad
};

// The form's required fields: name and position of more than 3
// characters, a CPF, a telephone and a five-digit code.
bool camposManadPreenchidos(const OpcoesManad& o);

// The register's unit: "01000" up to organ 01999, "02000" after.
QString unidadeManad(const QString& orgao);

// Counts of lines by register code and by block, kept as lines are written.
struct ContagemManad {
    std::map<QString, int> registros;
    std::map<QChar, int> blocos;
    int total = 0;
    int registro(const QString& codigo) const;
};

struct ResultadoManad {
    QStringList problemas; // not empty: nothing was written
    QString arquivo;
    ContagemManad contagem;
    bool gerado() const { return !arquivo.isEmpty(); }
    QString mensagem() const;
};

// The registers of block L in the order of the file, and what 9900 lists.
const QStringList& registrosManad();

// Before each step (of `total`).
using ProgressoManad = std::function<void(int passo, int total)>;

class GeradorManad {
public:
    explicit GeradorManad(db::Database& banco);
    ResultadoManad gerar(const OpcoesManad& o, const ProgressoManad& progresso = {}) const;

private:
    db::Database& banco_;
};

} // namespace tavrin
