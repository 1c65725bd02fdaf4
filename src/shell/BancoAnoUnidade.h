#pragma once
// The first year database of a work unit, made the same way by a first
// installation and by the login's "Cadastro de Unidade": the reference
// tables of its exercise (from the model when the model is of that year,
// else a database made for the year), the control row of the exercise
// itself (its first budget is the year's own LOA), the first managing unit
// from what is known of the body and the control accounts the month's
// update books the budget on. So a second unit works from the day it is
// made as the first one does.
//
//   CriarBancoAnoUnidade(pasta + "2021/DBKVEL.FDB", 2021, {"PREFEITURA DE SOUSA", "SOUSA", "PARAÍBA", "02"}, cpf);
#include <QString>

namespace tavrin {

// What the database knows of the unit it is made for.
struct UnidadeDoBanco {
    QString prefeitura; // the work unit's name (ACESSO.PREFEITURA)
    QString municipio;
    QString estado;        // one of EstadosBrasileiros()
    QString codigoUnidade; // ACESSO.CODIGO, which names the signature images
};

// Makes the year database `arquivo` for exercise `ano`, under a temporary
// name put in place at the end: a failure throws and leaves no file. The
// model is Config/DBKVEL.FDB, made first when missing. `arquivo` must not
// exist.
void CriarBancoAnoUnidade(const QString& arquivo, int ano, const UnidadeDoBanco& unidade, const QString& cpfOperador);

} // namespace tavrin
